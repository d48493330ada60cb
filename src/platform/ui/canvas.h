#pragma once
// The root of a UI tree. Its children are laid out against a virtual screen of
// `referenceResolution` canvas units, scaled to fit the real screen.

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/affine2.h"
#include "platform/ui/ui_rect.h"

namespace kb {

class Canvas : public Component {
 public:
  const char* typeName() const override { return "Canvas"; }

  /// The screen size the layout is designed for, in canvas units.
  Vector2 referenceResolution{1920, 1080};
  /// 0: scale by width, 1: by height, in between: blended in log space.
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw in increasing order, later ones on top; ties keep creation order.
  int sortingOrder = 0;

  /// Screen size in pixels; the UI system sets it each frame (reference size until then).
  Vector2 screenSize() const { return screenSize_; }
  void setScreenSize(Vector2 pixels);
  /// Pixels per canvas unit.
  float scaleFactor() const;
  /// The whole canvas in canvas units, centred on its pivot (the screen centre).
  UiRect rect() const;
  /// Canvas units (pivot at the screen centre) to window pixels (origin bottom-left).
  Affine2 toScreen() const;

  /// The outermost canvas above `obj` (itself included), or nullptr.
  static Canvas* RootOf(const GameObject& obj);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 screenSize_{1920, 1080};
};

}  // namespace kb
