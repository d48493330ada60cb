#pragma once
// A sprite: a rectangle of a texture, with an optional border that stays unstretched when
// the UI draws it sliced (panel frames, buttons).

#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace kb {

/// A rectangle in texture pixels, origin bottom-left.
struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// Border widths in texture pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  /// The whole texture.
  explicit Sprite(std::shared_ptr<Texture> texture, std::string name = "");
  /// A part of it; the rect is clamped to the texture and the border to the rect.
  Sprite(std::shared_ptr<Texture> texture, const SpriteRect& rect, const SpriteBorder& border = {},
         std::string name = "");

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const SpriteRect& rect,
                                        const SpriteBorder& border = {}, std::string name = "") {
    return std::make_shared<Sprite>(std::move(texture), rect, border, std::move(name));
  }

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Handle for screen batches (0, plain white, when there is no texture).
  TextureId textureId() const { return texture_ ? texture_->id() : 0; }
  const SpriteRect& rect() const { return rect_; }
  const SpriteBorder& border() const { return border_; }
  const std::string& name() const { return name_; }

  /// Texture coordinates of the rect's corners (0..1).
  float uMin() const;
  float vMin() const;
  float uMax() const;
  float vMax() const;

 private:
  std::shared_ptr<Texture> texture_;
  SpriteRect rect_;
  SpriteBorder border_;
  std::string name_;
};

}  // namespace kb
