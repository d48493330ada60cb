#pragma once
// The kit's help box at the top-left corner; H hides and shows it.

#include "platform/scene/scene.h"

namespace kb::game {

class help : public Behaviour {
  KB_BEHAVIOUR(help)

 public:
  bool hide = false;

  void Update() override;
  void OnGUI() override;
};

}  // namespace kb::game
