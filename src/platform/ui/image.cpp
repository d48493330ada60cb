/*
 * Turns an image into textured rectangles or triangles for the painter. Paint resolves the sprite
 * to a texture, uv corners, size and border, then picks the drawing by type: one rectangle, nine
 * patches, a cut rectangle or a triangle fan. Fractions of the rectangle and of the uv span are
 * kept in step, so a partial fill crops the picture instead of squeezing it.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_painter.h"

namespace kb {

namespace {

struct Source {
  TextureId texture;
  Vector2 uv0, uv1;
  Vector2 size;  // sprite pixels (0 for plain colour)
  SpriteBorder border;
};

Source SourceOf(const Sprite* s, UiPainter& painter) {
  if (!s || !s->texture()) {
    // Without a sprite both uv corners are the atlas's white point, so the tint alone gives the
    // colour. The zero size turns off aspect fitting and slicing.
    Vector2 w = painter.atlas().whiteUv();
    return {painter.atlas().whiteTexture(), w, w, {0, 0}, {}};
  }
  return {s->textureId(),
          {s->uMin(), s->vMin()},
          {s->uMax(), s->vMax()},
          {s->rect().width, s->rect().height},
          s->border()};
}

Vector2 LerpUv(const Source& s, float tx, float ty) {
  return {s.uv0.x + (s.uv1.x - s.uv0.x) * tx, s.uv0.y + (s.uv1.y - s.uv0.y) * ty};
}

// Sub-rectangle of `r` for the fractions tx0..tx1, ty0..ty1, with matching uvs.
void Part(UiPainter& p, const Affine2& m, const UiRect& r, const Source& s, float tx0, float ty0,
          float tx1, float ty1, const Color& c) {
  UiRect sub{r.x + r.width * tx0, r.y + r.height * ty0, r.width * (tx1 - tx0),
             r.height * (ty1 - ty0)};
  p.Rect(m, sub, s.texture, LerpUv(s, tx0, ty0), LerpUv(s, tx1, ty1), c);
}

// The rectangle shrunk to the sprite's aspect, centred.
UiRect Fit(const UiRect& r, const Source& s) {
  if (s.size.x <= 0 || s.size.y <= 0 || r.width == 0 || r.height == 0) return r;
  float aspect = s.size.x / s.size.y;
  UiRect out = r;
  // A 200 x 100 rectangle with a square sprite has ratio 2 against 1, so the width becomes 100 and
  // x moves in by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

// Nine patches: the border keeps its size (canvas units = sprite pixels), the middle
// stretches. Borders larger than the rectangle shrink in proportion.
void Sliced(UiPainter& p, const Affine2& m, const UiRect& r, const Source& s, bool fillCenter,
            const Color& c) {
  float bl = s.border.left, br = s.border.right, bb = s.border.bottom, bt = s.border.top;
  float w = std::fabs(r.width), h = std::fabs(r.height);
  if (bl + br > w && bl + br > 0) {
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, which leaves no middle.
    float k = w / (bl + br);
    bl *= k, br *= k;
  }
  if (bb + bt > h && bb + bt > 0) {
    float k = h / (bb + bt);
    bb *= k, bt *= k;
  }
  float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
  float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
  // The uvs use the unshrunk border, so a shrunk corner shows its whole picture, only smaller: a
  // border of 10 on a 40 pixel sprite takes a quarter of the uv span. The divisions rely on Paint
  // letting only positive sizes through.
  float us[4] = {s.uv0.x, s.uv0.x + (s.uv1.x - s.uv0.x) * (s.border.left / s.size.x),
                 s.uv1.x - (s.uv1.x - s.uv0.x) * (s.border.right / s.size.x), s.uv1.x};
  float vs[4] = {s.uv0.y, s.uv0.y + (s.uv1.y - s.uv0.y) * (s.border.bottom / s.size.y),
                 s.uv1.y - (s.uv1.y - s.uv0.y) * (s.border.top / s.size.y), s.uv1.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      UiRect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      p.Rect(m, cell, s.texture, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

// Point where a ray from the centre at `deg` leaves the square -1..1.
Vector2 SquareEdge(float deg) {
  float r = deg * Mathf::Deg2Rad, cx = std::cos(r), sy = std::sin(r);
  // Scales the direction until its larger part is 1: 0 degrees gives (1, 0), 45 degrees gives (1,
  // 1). The larger of the two is at least about 0.7, so the division cannot be by zero.
  float k = 1.0f / std::fmax(std::fabs(cx), std::fabs(sy));
  return {cx * k, sy * k};
}

// Builds a triangle fan from the centre to the swept outline. A quarter clockwise from the bottom
// runs (0, -1), the corner (-1, -1), then (-1, 0): two triangles.
void Radial(UiPainter& p, const Affine2& m, const UiRect& r, const Source& s, float amount,
            int origin, bool clockwise, const Color& c) {
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
  // Boundary points of the swept part of the square, in sweep order: the start, every
  // corner passed, the end.
  std::vector<Vector2> ring;
  ring.push_back(SquareEdge(start));
  float dir = clockwise ? -1.0f : 1.0f;
  float reach = std::fabs(sweep);
  std::vector<float> passed;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // How far along the sweep the corner lies, in 0..360; adding 720 keeps fmod's input positive.
    // Clockwise from -90, the corner at 225 gives -315 + 720 = 405, so 45.
    float dist = std::fmod((corner - start) * dir + 720.0f, 360.0f);
    // A corner that falls on the start or end is left out, as that point is added anyway.
    if (dist > 1e-4f && dist < reach - 1e-4f) passed.push_back(dist);
  }
  // The corners are listed by angle, but the fan needs them in sweep order.
  std::sort(passed.begin(), passed.end());
  for (float d : passed) ring.push_back(SquareEdge(start + d * dir));
  ring.push_back(SquareEdge(start + sweep));

  auto vertex = [&](Vector2 n) {
    float tx = (n.x + 1) * 0.5f, ty = (n.y + 1) * 0.5f;
    Vector2 pos = m.Apply({r.x + r.width * tx, r.y + r.height * ty});
    Vector2 uv = LerpUv(s, tx, ty);
    return ScreenVertex{pos.x, pos.y, uv.x, uv.y, c};
  };
  std::vector<ScreenVertex> verts;
  verts.push_back(vertex({0, 0}));
  for (Vector2 q : ring) verts.push_back(vertex(q));
  std::vector<uint32_t> idx;
  // Vertex 0 is the centre; every triangle joins it to two neighbouring outline points.
  for (uint32_t i = 1; i + 1 < verts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  p.Triangles(s.texture, verts.data(), static_cast<uint32_t>(verts.size()), idx.data(),
              static_cast<uint32_t>(idx.size()));
}

}  // namespace

void Image::Paint(UiPainter& painter, const RectTransform::Layout& layout) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Source s = SourceOf(sprite.get(), painter);
  const Affine2& m = layout.toScreen;
  UiRect r = layout.rect;
  switch (type) {
    case Type::Simple:
      if (preserveAspect) r = Fit(r, s);
      painter.Rect(m, r, s.texture, s.uv0, s.uv1, c);
      break;
    case Type::Sliced:
      // Slicing needs a border and a real sprite size; otherwise the whole picture is stretched.
      if (s.border.any() && s.size.x > 0 && s.size.y > 0)
        Sliced(painter, m, r, s, fillCenter, c);
      else
        painter.Rect(m, r, s.texture, s.uv0, s.uv1, c);
      break;
    case Type::Filled: {
      float a = fillAmount_;
      if (a <= 0) return;
      // Fitted before cutting, so the amount is a part of the visible picture, not of the layout
      // rectangle.
      if (preserveAspect) r = Fit(r, s);
      if (fillMethod == FillMethod::Horizontal) {
        // Filling from the right keeps the far end: 0.25 draws the fractions 0.75 to 1.
        if (fillOrigin == Right)
          Part(painter, m, r, s, 1 - a, 0, 1, 1, c);
        else
          Part(painter, m, r, s, 0, 0, a, 1, c);
      } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == Top)
          Part(painter, m, r, s, 0, 1 - a, 1, 1, c);
        else
          Part(painter, m, r, s, 0, 0, 1, a, c);
      } else if (a >= 1) {
        // A full turn is drawn as a plain rectangle, so Radial gets amounts strictly between 0 and
        // 1.
        painter.Rect(m, r, s.texture, s.uv0, s.uv1, c);
      } else {
        Radial(painter, m, r, s, a, fillOrigin, fillClockwise, c);
      }
      break;
    }
  }
}

}  // namespace kb
