#pragma once
// The test track's way out: Escape (the phone's back key) ends the game, since the track is
// reached from the command line and has no menu to return to.

#include "platform/input/input_state.h"
#include "platform/scene/scene.h"

namespace kb::game {

class QuitOnEscape : public Behaviour {
  KB_BEHAVIOUR(QuitOnEscape)

 public:
  void Update() override {
    if (services().input && input().GetKeyDown("Escape")) engine().Quit();
  }
};

}  // namespace kb::game
