#pragma once
// The phone's back key on a selection screen: straight back to the main menu, with no
// sound and no advert.

#include "platform/scene/scene.h"

namespace kb::game {

class SelectionScreenBackHandler : public Behaviour {
  KB_BEHAVIOUR(SelectionScreenBackHandler)

 public:
  void Update() override;
};

}  // namespace kb::game
