#include "game/missions/CarArrow.h"

namespace kb::game {

void CarArrow::Start() {
  target = Ref<GameObject>(FindWithTag("CarArrowTarget"));
}

void CarArrow::Update() {
  if (target && target->activeInHierarchy()) {
    transform().LookAt(target->transform().position(), Vector3::up());
  } else {
    target = Ref<GameObject>(FindWithTag("CarArrowTarget"));
  }
}

}  // namespace kb::game
