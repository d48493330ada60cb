#pragma once
// Makes a UI window slide into place from outside the screen each time it is enabled,
// easing in (it closes the same share of the remaining distance each frame, so it moves
// faster at higher frame rates and never quite arrives), and can send it up and out.
// Positions are the window's anchored position, canvas units.

#include "game/menus/SlideType.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class UISliding : public Behaviour {
  KB_BEHAVIOUR(UISliding)
  KB_INVOCABLE(UISliding, OpenWindow, closeWindow)

 public:
  /// Direction of entry.
  SlideType slideType = SlideType::FromBottom;
  /// The window's rectangle, set when created.
  Ref<RectTransform> rectObject;
  /// The target: the resting position taken when created; closeWindow changes its y.
  Vector2 anchoredPosition;
  /// The window's position during the slide.
  Vector2 startingPosition;
  /// Share factor of each frame's step, 0..1 (0 stays put, 1 arrives in one frame).
  float smooth = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Moves the start point off screen, from where the window last was, and places it there.
  void OpenWindow();
  /// Raises the target to 1.25 screen heights (only vertical windows move up and out).
  void closeWindow();

  /// a + (b - a) * (3f² - 2f³), with f clamped to 0..1.
  static float SmoothStep(float a, float b, float f);
};

}  // namespace kb::game
