#pragma once
// Texture pages the UI packs small images into at run time: the font's glyphs and a
// white block that plain-colour images and boxes draw with, so that most of the UI
// shares one texture and draws in few calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/screen_batch.h"

namespace kb {

class Texture2D;

class UiAtlas {
 public:
  /// Side of each page in pixels.
  static constexpr int kPageSize = 512;

  struct Region {
    TextureId texture = 0;
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;  ///< pixels, origin bottom-left
    Vector2 uvMin, uvMax;
    bool valid() const { return page >= 0; }
  };

  UiAtlas();
  ~UiAtlas();

  /// Packs an image of `alpha` coverage (top row first) drawn white; an empty region
  /// when it is larger than a page.
  Region AddAlpha(int width, int height, const uint8_t* alphaTopFirst);
  /// The white block's centre: sample it for flat colour.
  Vector2 whiteUv() const { return whiteUv_; }
  TextureId whiteTexture() const;

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::shared_ptr<Texture2D>& page(int i) const { return pages_[i].texture; }
  /// Sends changed pages to the renderer (once per frame, before drawing).
  void Apply();

 private:
  struct Page {
    std::shared_ptr<Texture2D> texture;
    int shelfY = 0, shelfHeight = 0, penX = 0;
    bool dirty = false;
  };
  Region Place(int width, int height);
  Page& NewPage();
  std::vector<Page> pages_;
  Vector2 whiteUv_;
};

}  // namespace kb
