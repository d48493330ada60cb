/*
 * Packs small coverage images into texture pages of a fixed size. AddAlpha gets a free spot from
 * Place, which opens a page when the last one is full, and writes white pixels with the coverage
 * as alpha. Pages changed this way stay dirty until Apply uploads them, so Apply has to follow the
 * last AddAlpha of a frame.
 */
#include "platform/ui/ui_atlas.h"

#include "platform/render/texture_2d.h"

namespace kb {

namespace {
// Empty border on each side of an image, so that filtering at its edge does not pick up a
// neighbour.
constexpr int kPad = 1;
}

UiAtlas::UiAtlas() {
  // The white block: 4x4 so that bilinear sampling at its centre stays pure white.
  std::vector<uint8_t> white(16, 255);
  // As the first image it lands on page 0, where whiteTexture() looks. It sits at x 1, y 1, so its
  // centre is 3 / 512 on both axes.
  Region r = AddAlpha(4, 4, white.data());
  whiteUv_ = {(r.uvMin.x + r.uvMax.x) * 0.5f, (r.uvMin.y + r.uvMax.y) * 0.5f};
}

UiAtlas::~UiAtlas() = default;

TextureId UiAtlas::whiteTexture() const {
  return pages_.empty() ? 0 : pages_[0].texture->id();
}

UiAtlas::Page& UiAtlas::NewPage() {
  Page p;
  p.texture = std::make_shared<Texture2D>(kPageSize, kPageSize, Color::clear());
  p.texture->setName("UI atlas " + std::to_string(pages_.size()));
  p.texture->setMipmaps(false);
  p.dirty = true;
  pages_.push_back(std::move(p));
  return pages_.back();
}

UiAtlas::Region UiAtlas::Place(int w, int h) {
  int pw = w + 2 * kPad, ph = h + 2 * kPad;
  // Past this check an empty page has room, which ends the loop below.
  if (pw > kPageSize || ph > kPageSize) return {};
  // Shelves fill each page from the bottom; a full page starts the next one.
  for (size_t i = pages_.empty() ? 0 : pages_.size() - 1; i < pages_.size() + 1; ++i) {
    Page& p = i < pages_.size() ? pages_[i] : NewPage();
    // This shelf is full: 500 + 20 > 512 moves on to a new one above its tallest image.
    if (p.penX + pw > kPageSize) {
      p.shelfY += p.shelfHeight;
      p.penX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + ph > kPageSize) continue;
    Region r;
    r.page = static_cast<int>(i);
    r.texture = p.texture->id();
    r.x = p.penX + kPad;
    r.y = p.shelfY + kPad;
    r.width = w;
    r.height = h;
    r.uvMin = {static_cast<float>(r.x) / kPageSize, static_cast<float>(r.y) / kPageSize};
    r.uvMax = {static_cast<float>(r.x + w) / kPageSize, static_cast<float>(r.y + h) / kPageSize};
    p.penX += pw;
    if (ph > p.shelfHeight) p.shelfHeight = ph;
    p.dirty = true;
    return r;
  }
  return {};
}

UiAtlas::Region UiAtlas::AddAlpha(int w, int h, const uint8_t* alpha) {
  if (w <= 0 || h <= 0) return {};
  Region r = Place(w, h);
  if (!r.valid()) return r;
  std::vector<uint8_t>& px = pages_[r.page].texture->mutablePixels();
  for (int row = 0; row < h; ++row) {
    // Source rows run top first; the texture's row 0 is the bottom.
    int ty = r.y + (h - 1 - row);
    for (int x = 0; x < w; ++x) {
      uint8_t* d = &px[(static_cast<size_t>(ty) * kPageSize + r.x + x) * 4];
      d[0] = d[1] = d[2] = 255;
      d[3] = alpha[static_cast<size_t>(row) * w + x];
    }
  }
  return r;
}

void UiAtlas::Apply() {
  for (Page& p : pages_)
    if (p.dirty) {
      p.texture->Apply();
      p.dirty = false;
    }
}

}  // namespace kb
