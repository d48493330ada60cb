/*
 * Cuts a rectangle out of a shared texture and gives its corners as texture coordinates. The
 * constructors settle the rect and border once, in pixels. The coordinate getters divide by the
 * texture's size at each call, and without a texture span 0 to 1.
 */
#include "platform/render/sprite.h"

#include <algorithm>

namespace kb {

Sprite::Sprite(std::shared_ptr<Texture> texture, std::string name)
    : texture_(std::move(texture)), name_(std::move(name)) {
  if (texture_) {
    rect_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    if (name_.empty()) name_ = texture_->name();
  }
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteRect& rect, const SpriteBorder& border,
               std::string name)
    : texture_(std::move(texture)), rect_(rect), border_(border), name_(std::move(name)) {
  float tw = texture_ ? static_cast<float>(texture_->width()) : rect.x + rect.width;
  float th = texture_ ? static_cast<float>(texture_->height()) : rect.y + rect.height;
  rect_.x = std::clamp(rect_.x, 0.0f, tw);
  rect_.y = std::clamp(rect_.y, 0.0f, th);
  // Limited to what is left beyond x: on a texture 64 wide, x 50 and width 30 give width 14.
  rect_.width = std::clamp(rect_.width, 0.0f, tw - rect_.x);
  rect_.height = std::clamp(rect_.height, 0.0f, th - rect_.y);
  border_.left = std::clamp(border_.left, 0.0f, rect_.width);
  // Left is clamped first and wins, so the two cannot overlap: in a rect 10 wide, left 8 and right
  // 5 become 8 and 2.
  border_.right = std::clamp(border_.right, 0.0f, rect_.width - border_.left);
  border_.bottom = std::clamp(border_.bottom, 0.0f, rect_.height);
  border_.top = std::clamp(border_.top, 0.0f, rect_.height - border_.bottom);
}

float Sprite::uMin() const {
  return texture_ ? rect_.x / texture_->width() : 0.0f;
}
float Sprite::vMin() const {
  return texture_ ? rect_.y / texture_->height() : 0.0f;
}
float Sprite::uMax() const {
  return texture_ ? (rect_.x + rect_.width) / texture_->width() : 1.0f;
}
float Sprite::vMax() const {
  return texture_ ? (rect_.y + rect_.height) / texture_->height() : 1.0f;
}

}  // namespace kb
