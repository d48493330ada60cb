/*
 * Gathers a frame's triangles as pieces, each with one texture, clip and layer, and orders them so
 * that few draws are needed. Begin resets the frame. The shape methods end in Add, which drops
 * what lies wholly outside the clip or screen and grows the last piece where it can. Emit gives
 * each piece a depth from its overlaps, sorts by it and fills the batch. The pieces' vertices and
 * indices lie back to back in two shared arrays.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/ui_atlas.h"

namespace kb {

namespace {
bool SameClip(const ScreenRect& a, const ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

UiPainter::UiPainter(UiAtlas& atlas, std::function<Font&(bool)> fonts)
    : atlas_(atlas), fonts_(std::move(fonts)) {}

void UiPainter::Begin(Vector2 screenSize) {
  screen_ = screenSize;
  clip_ = {};
  layer_ = 0;
  element_ = 0;
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
}

void UiPainter::Add(TextureId texture, const ScreenVertex* v, uint32_t nv, const uint32_t* idx,
                    uint32_t ni) {
  // The bounds below start from v[0], so at least one vertex is needed.
  if (nv == 0 || ni == 0) return;
  Piece p{texture,
          clip_,
          static_cast<uint32_t>(vertices_.size()),
          nv,
          static_cast<uint32_t>(indices_.size()),
          ni,
          v[0].x,
          v[0].y,
          v[0].x,
          v[0].y,
          layer_,
          element_};
  for (uint32_t i = 0; i < nv; ++i) {
    p.x0 = std::min(p.x0, v[i].x), p.x1 = std::max(p.x1, v[i].x);
    p.y0 = std::min(p.y0, v[i].y), p.y1 = std::max(p.y1, v[i].y);
  }
  if (clip_.width > 0) {
    // Entirely clipped away: nothing to draw.
    if (p.x1 <= clip_.x || p.x0 >= clip_.x + clip_.width || p.y1 <= clip_.y ||
        p.y0 >= clip_.y + clip_.height)
      return;
  }
  // Off screen: nothing to draw.
  if (p.x1 <= 0 || p.y1 <= 0 || p.x0 >= screen_.x || p.y0 >= screen_.y) return;
  // Only the last piece can grow, since its vertices and indices end the shared arrays. Indices
  // count from the piece's first vertex: a second quad's 0 1 2 0 2 3 becomes 4 5 6 4 6 7.
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    if (last.element == p.element && last.texture == p.texture && last.layer == p.layer &&
        SameClip(last.clip, p.clip)) {
      // The same widget again with the same texture: grow its piece.
      for (uint32_t i = 0; i < ni; ++i) indices_.push_back(idx[i] + last.vertexCount);
      vertices_.insert(vertices_.end(), v, v + nv);
      last.vertexCount += nv;
      last.indexCount += ni;
      last.x0 = std::min(last.x0, p.x0), last.y0 = std::min(last.y0, p.y0);
      last.x1 = std::max(last.x1, p.x1), last.y1 = std::max(last.y1, p.y1);
      return;
    }
  }
  vertices_.insert(vertices_.end(), v, v + nv);
  indices_.insert(indices_.end(), idx, idx + ni);
  pieces_.push_back(p);
}

void UiPainter::Quad(TextureId texture, const Vector2 (&pos)[4], const Vector2 (&uv)[4],
                     const Color& c) {
  if (c.a <= 0) return;
  ScreenVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {pos[i].x, pos[i].y, uv[i].x, uv[i].y, c};
  static constexpr uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Add(texture, v, 4, idx, 6);
}

void UiPainter::Rect(const Affine2& m, const UiRect& r, TextureId texture, Vector2 uv0, Vector2 uv1,
                     const Color& c) {
  // Only a zero size is skipped; a negative one, from crossed anchors, still gives a mirrored
  // quad.
  if (r.width == 0 || r.height == 0) return;
  Vector2 pos[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                    m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
  Vector2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Quad(texture, pos, uv, c);
}

void UiPainter::FlatRect(const Affine2& m, const UiRect& r, const Color& c) {
  // Both uv corners are the same point, so the texture gives plain white and the colour comes from
  // c alone.
  Vector2 w = atlas_.whiteUv();
  Rect(m, r, atlas_.whiteTexture(), w, w, c);
}

void UiPainter::Triangles(TextureId texture, const ScreenVertex* verts, uint32_t nv,
                          const uint32_t* idx, uint32_t ni) {
  Add(texture, verts, nv, idx, ni);
}

void UiPainter::EndLayer() {
  ++layer_;
  ++element_;
}

void UiPainter::Emit(ScreenBatch& batch) {
  batch.Clear();
  const size_t n = pieces_.size();
  // Depth of each piece: above every earlier piece it overlaps, one step further up
  // when that piece draws with another texture or clip. Pieces at the same depth with
  // the same texture then draw together.
  std::vector<int> depth(n, 0);
  size_t layerStart = 0;
  int depthBase = 0;
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces_[i];
    // A new layer starts above the deepest piece so far. Its pieces then sort after all earlier
    // layers and need comparing only within their own.
    if (i > 0 && p.layer != pieces_[i - 1].layer) {
      layerStart = i;
      depthBase = *std::max_element(depth.begin(), depth.begin() + i) + 1;
    }
    int d = depthBase;
    // Bounds that merely touch do not overlap. Take images A and C side by side with one texture,
    // text B on A and text D on C with another: added as A B C D they get depths 0 1 0 1 and are
    // drawn as A C B D.
    for (size_t j = layerStart; j < i; ++j) {
      const Piece& q = pieces_[j];
      if (q.x1 <= p.x0 || q.x0 >= p.x1 || q.y1 <= p.y0 || q.y0 >= p.y1) continue;
      bool same = q.texture == p.texture && SameClip(q.clip, p.clip);
      d = std::max(d, depth[j] + (same ? 0 : 1));
    }
    depth[i] = d;
  }
  // Order of first appearance of each texture/clip, so equal depths sort steadily.
  std::vector<size_t> keyRank(n);
  for (size_t i = 0; i < n; ++i) {
    keyRank[i] = i;
    for (size_t j = 0; j < i; ++j)
      if (pieces_[j].texture == pieces_[i].texture && SameClip(pieces_[j].clip, pieces_[i].clip)) {
        keyRank[i] = keyRank[j];
        break;
      }
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Overlapping pieces with the same texture and clip can share a depth; the stable sort keeps
  // them in the order they were added.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (depth[a] != depth[b]) return depth[a] < depth[b];
    return keyRank[a] < keyRank[b];
  });
  batch.vertices.reserve(vertices_.size());
  batch.indices.reserve(indices_.size());
  for (size_t k : order) {
    const Piece& p = pieces_[k];
    batch.AddTriangles(p.texture, p.clip, vertices_.data() + p.firstVertex, p.vertexCount,
                       indices_.data() + p.firstIndex, p.indexCount);
  }
}

}  // namespace kb
