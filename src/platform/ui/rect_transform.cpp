/*
 * Works out where a UI object lies by walking up its parents on each call. ComputeLayout asks
 * LayoutOf for the parent's rectangle and map, and the two call each other until a root canvas, an
 * object without a RectTransform or the top of the tree ends the walk. ComputeLayoutIn does the
 * arithmetic of one level. No result is kept, so the screen queries see a change at once but cost
 * a walk each.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace kb {

namespace {

// Turn about Z of a rotation, degrees counter-clockwise.
float ZAngle(const Quaternion& q) {
  if (q == Quaternion::identity()) return 0.0f;
  Vector3 r = q * Vector3::right();
  return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

}  // namespace

RectTransform::Layout RectTransform::LayoutOf(const GameObject* obj) {
  if (!obj) {
    Layout detached;
    // The origin is the middle of this screen: the corner (-960, -540) maps to pixel (0, 0).
    detached.rect = {-960, -540, 1920, 1080};
    detached.toScreen = Affine2::Translate({960, 540});
    return detached;
  }
  if (Canvas* c = obj->GetComponent<Canvas>()) {
    bool root = true;
    for (GameObject* p = obj->parentObject(); p; p = p->parentObject())
      if (p->GetComponent<Canvas>()) root = false;
    if (root) return {c->rect(), c->toScreen()};
  }
  if (const RectTransform* rt = obj->GetComponent<RectTransform>()) return rt->ComputeLayout();
  // An object without a RectTransform cuts the chain, so its children use the default screen even
  // when a canvas lies higher up.
  return LayoutOf(nullptr);
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  const GameObject& go = gameObject();
  // A root canvas dictates its own rectangle; the anchors and sizeDelta set beside it are ignored.
  if (Canvas* c = go.GetComponent<Canvas>(); c && Canvas::RootOf(go) == c)
    return {c->rect(), c->toScreen()};
  return ComputeLayoutIn(LayoutOf(go.parentObject()));
}

RectTransform::Layout RectTransform::ComputeLayoutIn(const Layout& parent) const {
  const UiRect& pr = parent.rect;
  Vector2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
               (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
  // The reference point divides the anchors' span in the proportion of the pivot. With a parent at
  // x = -960 of width 1920, anchors 0 and 1 and pivot 0.5, it is x = 0; a sizeDelta.x of -20 then
  // gives width 1900, a margin of 10 on either side.
  Vector2 ref{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
              pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
  Vector2 at = ref + anchoredPosition;
  const Transform& t = transform();
  Affine2 local = Affine2::Translate(at);
  float angle = ZAngle(t.localRotation());
  if (angle != 0.0f) local = local * Affine2::Rotate(angle);
  Vector3 s = t.localScale();
  if (s.x != 1.0f || s.y != 1.0f) local = local * Affine2::Scale({s.x, s.y});
  Layout out;
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The rightmost map applies first: scale, turn, shift into the parent's space, then the parent's
  // way to the screen.
  out.toScreen = parent.toScreen * local;
  return out;
}

UiRect RectTransform::rect() const {
  return ComputeLayout().rect;
}

Affine2 RectTransform::toScreen() const {
  return ComputeLayout().toScreen;
}

UiRect RectTransform::screenRect() const {
  Layout l = ComputeLayout();
  Vector2 p[4] = {
      l.toScreen.Apply(l.rect.min()), l.toScreen.Apply({l.rect.x + l.rect.width, l.rect.y}),
      l.toScreen.Apply(l.rect.max()), l.toScreen.Apply({l.rect.x, l.rect.y + l.rect.height})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::screenCenter() const {
  Layout l = ComputeLayout();
  return l.toScreen.Apply(l.rect.center());
}

Vector2 RectTransform::ScreenToLocal(Vector2 pixel) const {
  return toScreen().inverse().Apply(pixel);
}

bool RectTransform::ContainsScreenPoint(Vector2 pixel) const {
  Layout l = ComputeLayout();
  Vector2 p = l.toScreen.inverse().Apply(pixel);
  UiRect r = l.rect;
  // A sizeDelta below minus the anchors' span makes the size negative. The same area is rewritten
  // with positive sides before the test: x = 10, width = -30 becomes x = -20, width = 30.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  return r.Contains(p);
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

Canvas* RectTransform::canvas() const {
  return Canvas::RootOf(gameObject());
}

}  // namespace kb
