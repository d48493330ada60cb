#pragma once
// Writes the stored settings out at the end of every frame that changed them.

#include "platform/prefs/prefs.h"
#include "platform/scene/module.h"

namespace kb {

class PrefsWriter : public Module {
 public:
  explicit PrefsWriter(Prefs& prefs) : prefs_(prefs) {}
  void FrameEnd() override {
    if (prefs_.Dirty()) prefs_.Flush();
  }

 private:
  Prefs& prefs_;
};

}  // namespace kb
