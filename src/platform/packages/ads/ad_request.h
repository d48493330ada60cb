#pragma once
// What goes with an advert load: the test phones that may get test adverts and whether the
// advert must suit children. The stand-in services keep requests on this machine; nothing
// of them (and nothing about the player) is sent anywhere.

#include <string>
#include <utility>
#include <vector>

namespace kb {

struct AdRequest {
  /// Test phones, each 32 hexadecimal digits.
  std::vector<std::string> testDevices;
  /// Ask only for adverts suited to children.
  bool tagForChildDirectedTreatment = false;

  AdRequest& AddTestDevice(std::string deviceId) {
    testDevices.push_back(std::move(deviceId));
    return *this;
  }
  AdRequest& TagForChildDirectedTreatment(bool on) {
    tagForChildDirectedTreatment = on;
    return *this;
  }
};

}  // namespace kb
