#pragma once
// The free map's jobs as the autopilot sees them: their names on the command line, the
// starters now on the map with their offers, and the parking bay a pick-and-drop job waits
// at.

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace kb::game {

class FreeDriveJobs {
 public:
  /// A job starter on the map.
  struct Starter {
    /// The starter's trigger zone.
    GameObject* zone = nullptr;
    /// The offer panel it opens while the car stands in it, and that panel's accept button.
    GameObject* offer = nullptr;
    Button* accept = nullptr;
    /// The job's name, one of Names().
    std::string name;
  };

  /// "checkpoints", "timed-checkpoints", "pick-drop", "chase".
  static const std::vector<std::string>& Names();
  static bool Known(const std::string& name);
  /// The starters now shown on the map, in the order of Names().
  static std::vector<Starter> Starters(const Engine& engine);
  /// The parking bay of a pick-and-drop job that waits for the car (the pick-up stop or
  /// the drop-off stop), or none.
  static GameObject* WaitingBay(const Engine& engine);
};

}  // namespace kb::game
