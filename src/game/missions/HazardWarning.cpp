#include "game/missions/HazardWarning.h"

namespace kb::game {

void HazardWarning::Show(const std::string& message) {
  if (text) text->text = message;
  gameObject().SetActive(true);
  // A second warning while one shows keeps it up for the full time again.
  CancelInvoke("Hide");
  Invoke("Hide", showSeconds);
}

void HazardWarning::Hide() {
  gameObject().SetActive(false);
}

}  // namespace kb::game
