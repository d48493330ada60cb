#pragma once
// The layout rectangle of a UI object, added beside its Transform. Its rectangle is
// computed from the parent's: the anchors mark points of the parent's rectangle (0..1
// of its width and height), sizeDelta is added to the distance between them, and the
// pivot (0..1 of its own size) sits anchoredPosition canvas units from the anchor point.
// The Transform's rotation about Z and its X/Y scale turn and scale the rectangle.

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/affine2.h"
#include "platform/ui/ui_rect.h"

namespace kb {

class Canvas;

class RectTransform : public Component {
 public:
  const char* typeName() const override { return "RectTransform"; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// Pivot offset from the anchor reference point, canvas units.
  Vector2 anchoredPosition{0, 0};
  /// Size minus the anchors' span, canvas units (the size itself when both anchors meet).
  Vector2 sizeDelta{100, 100};

  /// Laid-out rectangle in local canvas units, relative to the pivot
  /// (x = -pivot.x * width). Computed from the current parent chain on every call.
  UiRect rect() const;
  /// Local space (origin at the pivot, canvas units) to window pixels (origin bottom-left).
  Affine2 toScreen() const;
  /// Bounds of the rectangle on screen in window pixels (origin bottom-left, y up).
  UiRect screenRect() const;
  /// Centre of the rectangle on screen, window pixels.
  Vector2 screenCenter() const;
  /// True when the window pixel lies inside the (possibly turned) rectangle.
  bool ContainsScreenPoint(Vector2 pixel) const;
  /// Window pixels to this rectangle's local space (origin at the pivot).
  Vector2 ScreenToLocal(Vector2 pixel) const;

  /// Stretches over the whole parent: anchors 0..1, no size delta, no offset.
  void StretchToParent();
  /// Anchors both corners at one point of the parent, with a fixed size.
  void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size);

  /// The outermost canvas above this object, or nullptr when it is not under one.
  Canvas* canvas() const;

  /// The rectangle and map of `obj` as a parent: its own if it has a RectTransform or
  /// is a root canvas; a detached object lays out against a 1920x1080 unit-scale screen.
  struct Layout {
    UiRect rect;
    Affine2 toScreen;
  };
  static Layout LayoutOf(const GameObject* obj);
  Layout ComputeLayout() const;
  /// Lays this rectangle out in a parent already laid out (the UI system's pass).
  Layout ComputeLayoutIn(const Layout& parent) const;
};

}  // namespace kb
