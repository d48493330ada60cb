#pragma once
// Collects the triangles of one frame's UI and hands them to a screen batch in as few
// draws as the overlaps allow: pieces that do not overlap anything drawn with another
// texture between them are moved together, so a panel of images and texts costs about
// one draw per texture page.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/screen_batch.h"
#include "platform/ui/affine2.h"
#include "platform/ui/ui_rect.h"

namespace kb {

class UiAtlas;
class Font;

class UiPainter {
 public:
  /// `fonts` gives the regular (false) or bold (true) face, loaded when first asked for.
  UiPainter(UiAtlas& atlas, std::function<Font&(bool bold)> fonts);

  UiAtlas& atlas() { return atlas_; }
  Font& font(bool bold = false) { return fonts_(bold); }
  Vector2 screenSize() const { return screen_; }

  /// Starts a frame.
  void Begin(Vector2 screenSize);
  /// Starts the triangles of one widget: its pieces of one texture are kept together.
  void BeginElement() { ++element_; }
  /// Clip rectangle (window pixels) for what follows; width <= 0: none.
  void SetClip(const ScreenRect& clip) { clip_ = clip; }
  const ScreenRect& clip() const { return clip_; }

  /// A quad in window pixels, corners counter-clockwise from the lower left.
  void Quad(TextureId texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4], const Color& c);
  /// A rectangle in a widget's local space mapped to the screen, with a uv rectangle.
  void Rect(const Affine2& toScreen, const UiRect& local, TextureId texture, Vector2 uvMin,
            Vector2 uvMax, const Color& c);
  /// A flat-coloured rectangle in local space.
  void FlatRect(const Affine2& toScreen, const UiRect& local, const Color& c);
  /// Indexed triangles already in window pixels.
  void Triangles(TextureId texture, const ScreenVertex* verts, uint32_t vertexCount,
                 const uint32_t* idx, uint32_t indexCount);

  /// Ends a layer: what comes after draws on top of everything before, unreordered.
  void EndLayer();
  /// Writes the frame into `batch` (cleared first).
  void Emit(ScreenBatch& batch);

  size_t pieceCount() const { return pieces_.size(); }

 private:
  struct Piece {
    TextureId texture;
    ScreenRect clip;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    float x0, y0, x1, y1;  // bounds, pixels
    int layer;
    uint32_t element;
  };
  void Add(TextureId texture, const ScreenVertex* v, uint32_t nv, const uint32_t* idx, uint32_t ni);

  UiAtlas& atlas_;
  std::function<Font&(bool)> fonts_;
  Vector2 screen_{1920, 1080};
  ScreenRect clip_;
  int layer_ = 0;
  uint32_t element_ = 0;
  std::vector<ScreenVertex> vertices_;
  std::vector<uint32_t> indices_;  // relative to each piece's first vertex
  std::vector<Piece> pieces_;
};

}  // namespace kb
