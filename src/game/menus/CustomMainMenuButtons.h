#pragma once
// The garage's switch between the paint panel and the wheel-rim panel: the two are
// exclusive, and pressing the same button twice opens and then closes its panel. The
// flags, not the panels' real state, decide what a press does.

#include "platform/scene/scene.h"

namespace kb::game {

class CustomMainMenuButtons : public Behaviour {
  KB_BEHAVIOUR(CustomMainMenuButtons)
  KB_INVOCABLE(CustomMainMenuButtons, DisablePaint, DisableMenu, PaintButtonPressed,
               WheelButtonPressed)

 public:
  /// The switch created last.
  inline static Ref<CustomMainMenuButtons> Instance;

  /// The paint panel.
  Ref<GameObject> colorScreen;
  /// The wheel-rim panel.
  Ref<GameObject> WheelScreen;
  /// True while the paint panel was last opened by this switch.
  bool paintval = false;
  /// True while the wheel panel was last opened by this switch.
  bool wheelVal = false;

  void Awake() override;
  /// Closes both panels, and the paint panel once more 0.01 s later.
  void Start() override;

  /// Closes the paint panel; the flags stay.
  void DisablePaint();
  /// Closes both panels and clears both flags.
  void DisableMenu();
  void PaintButtonPressed();
  void WheelButtonPressed();
};

}  // namespace kb::game
