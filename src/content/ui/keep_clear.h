#pragma once
// On a panel that rises out of the way: where its place at the bottom of the screen would
// cover one of the buttons it must leave free (a narrow screen brings the corner buttons in
// under it), it stands just above the tallest of them instead, and back in its place where
// the screen is wide enough.

#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {

class KeepClear : public Behaviour {
  KB_BEHAVIOUR(KeepClear)

 public:
  /// The buttons to leave free; hidden ones and empty elements are passed over.
  std::vector<Ref<RectTransform>> avoid;
  /// Canvas units kept between the panel and what it rises over.
  float gap = 12;

  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }
  /// Moves the panel to its place, or above the buttons it would cover there.
  void Place();

 private:
  bool homeKept_ = false;
  Vector2 home_;
};

}  // namespace kb::content
