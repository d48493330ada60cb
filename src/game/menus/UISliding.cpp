/*
 * Keeps the slide as two points: startingPosition moves and is copied to the window,
 * anchoredPosition is the target it approaches. Awake takes both from the layout, opening moves
 * the first off along the slide axis, and Update closes the gap on that axis alone.
 */
#include "game/menus/UISliding.h"

#include "platform/render/screen.h"

namespace kb::game {

void UISliding::Awake() {
  rectObject = gameObject().Require<RectTransform>();
  if (!rectObject) return;
  startingPosition = rectObject->anchoredPosition;
  anchoredPosition = startingPosition;
}

void UISliding::OnEnable() {
  OpenWindow();
}

void UISliding::OpenWindow() {
  const float H = static_cast<float>(Screen::height());
  const float W = static_cast<float>(Screen::width());
  Vector2& s = startingPosition;
  switch (slideType) {
    case SlideType::FromBottom:
      // With a height of 1000 and s.y at 100, this starts at -1100; the top entry would start at
      // 1100.
      s.y = -H - s.y;
      break;
    case SlideType::FromTop:
      s.y = s.y + H;
      break;
    case SlideType::FromLeft:
      s.x = -W - s.x;
      break;
    case SlideType::FromRight:
      s.x = s.x + W;
      break;
  }
  rectObject->anchoredPosition = s;
}

void UISliding::Update() {
  Vector2& s = startingPosition;
  switch (slideType) {
    case SlideType::FromLeft:
    case SlideType::FromRight:
      s.x = SmoothStep(s.x, anchoredPosition.x, smooth);
      break;
    case SlideType::FromBottom:
    case SlideType::FromTop:
      s.y = SmoothStep(s.y, anchoredPosition.y, smooth);
      break;
  }
  rectObject->anchoredPosition = s;
}

void UISliding::closeWindow() {
  // Only the target changes here; Update carries the window there over the following frames.
  anchoredPosition.y = static_cast<float>(Screen::height()) * 1.25f;
}

float UISliding::SmoothStep(float a, float b, float f) {
  f = Mathf::Clamp01(f);
  // For f = 0.1 this is 0.03 - 0.002 = 0.028, so a step covers 2.8% of the gap; f = 0.5 covers
  // half.
  const float s = 3 * f * f - 2 * f * f * f;
  return a + (b - a) * s;
}

}  // namespace kb::game
