/*
 * Keeps a texture's RGBA8 pixels in a CPU buffer and tracks whether that buffer is still there.
 * SetPixel, Fill, SetPixels32 and mutablePixels first go through TakeBack, which cancels a
 * requested release and rebuilds a buffer that has gone. Apply ends a round of edits and records
 * whether the buffer may go; Uploaded then frees it, once the renderer has its copy. From then on
 * released_ decides what the readers do: GetPixel has nothing to return, while IsUniform repeats
 * its last answer.
 */
#include "platform/render/texture_2d.h"

#include <algorithm>
#include <cstring>

#include "platform/render/image_io.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

constexpr int kMaxSide = 8192;

// Brings a side into range with an error line instead of failing: 0 becomes 1 and 9000 becomes
// 8192.
int ClampSide(int v, const char* what) {
  if (v >= 1 && v <= kMaxSide) return v;
  log::Error(std::string("texture ") + what + " " + std::to_string(v) + " is outside 1.." +
             std::to_string(kMaxSide) + "; using " + (v < 1 ? "1" : std::to_string(kMaxSide)));
  return v < 1 ? 1 : kMaxSide;
}

// An image outside the limits is refused here, before the constructor could clamp its size: the
// row copy below needs the texture and the image to have equal dimensions.
std::shared_ptr<Texture2D> FromImage(const PixelImage& img, const std::string& name) {
  if (img.width < 1 || img.height < 1 || img.width > kMaxSide || img.height > kMaxSide) {
    log::Error("image '" + name + "' is " + std::to_string(img.width) + "x" +
               std::to_string(img.height) + "; textures are 1.." + std::to_string(kMaxSide) +
               " pixels a side");
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(img.width, img.height);
  tex->setName(name);
  // Files store the top row first; textures keep the bottom row first.
  auto& px = tex->mutablePixels();
  const size_t row = static_cast<size_t>(img.width) * 4;
  // With a height of 3, texture row 0 takes image row 2, row 1 takes row 1 and row 2 takes row 0.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(px.data() + row * y, img.rgba.data() + row * (img.height - 1 - y), row);
  tex->Apply();
  return tex;
}

}  // namespace

Texture2D::Texture2D(int width, int height, const Color& fill)
    : Texture(ClampSide(width, "width"), ClampSide(height, "height")) {
  // Uses the clamped width_ and height_, not the arguments. The buffer needs its size before Fill,
  // which writes only as many pixels as it finds there.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  Fill(fill);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
  PixelImage img;
  if (!ReadPng(path, img)) return nullptr;
  auto slash = path.find_last_of('/');
  return FromImage(img, slash == std::string::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Texture2D> Texture2D::LoadPngFromMemory(const uint8_t* data, size_t size,
                                                        const std::string& name) {
  PixelImage img;
  if (!ReadPngFromMemory(data, size, name, img)) return nullptr;
  return FromImage(img, name);
}

Color Texture2D::GetPixel(int x, int y) const {
  // Must come before the index below, because a released texture has an empty buffer.
  if (released_) {
    log::ErrorOnce("texture-released:" + std::to_string(id()),
                   "texture '" + name() + "' sent its pixels to the GPU for good; there are none " +
                       "to read (draw it again, or apply it without letting them go)");
    return Color::clear();
  }
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Runs before the bounds check, so even an ignored pixel cancels a requested release. Nothing
  // here calls touch(), so IsUniform may keep its cached answer until Apply.
  TakeBack(true);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = Color::ToByte(c.r);
  p[1] = Color::ToByte(c.g);
  p[2] = Color::ToByte(c.b);
  p[3] = Color::ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
  // No error line for a released texture, since each pixel is overwritten and nothing of the lost
  // picture is missed.
  TakeBack(false);
  const uint8_t b[4] = {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                        Color::ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], b, 4);
  touch();
}

void Texture2D::SetPixels32(const uint8_t* rgba) {
  if (!rgba) return;
  // Has to precede the copy: a released buffer has size 0, and the copy length is taken from it.
  TakeBack(false);
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  touch();
}

void Texture2D::Resize(int width, int height, const Color& fill) {
  width_ = ClampSide(width, "width");
  height_ = ClampSide(height, "height");
  // Both flags are reset by hand because the buffer is rebuilt at the new size here; the TakeBack
  // inside Fill then finds nothing to restore.
  released_ = false;
  releaseOnUpload_ = false;
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  Fill(fill);
}

// Fetch the reference again for edits after an Apply(true). Writing through a kept one skips
// TakeBack, and Uploaded may have emptied the vector meanwhile.
std::vector<uint8_t>& Texture2D::mutablePixels() {
  TakeBack(true);
  return pixels_;
}

void Texture2D::Apply(bool releaseOnUpload) {
  releaseOnUpload_ = releaseOnUpload;
  touch();
}

void Texture2D::Uploaded() const {
  if (!releaseOnUpload_ || released_) return;
  // The one-colour check reads the pixels: answer it now, while they are here.
  Color unused;
  // Caches the answer for the current version. It has to run before released_ is set, since
  // IsUniform no longer scans after that.
  IsUniform(unused);
  // Swapping with a temporary gives the memory back; clear() would keep the capacity, which
  // cpuBytes() reports.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

// A released 2x2 texture gets 16 zero bytes back, which is transparent black. Only callers that
// may change part of the picture pass editing, as they would otherwise mix new pixels with lost
// ones unnoticed.
void Texture2D::TakeBack(bool editing) {
  releaseOnUpload_ = false;
  if (!released_) return;
  if (editing)
    log::ErrorOnce("texture-edited:" + std::to_string(id()),
                   "texture '" + name() + "' sent its pixels to the GPU for good; an edit starts " +
                       "from a clear picture");
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  released_ = false;
}

// Scans at most once per version, except at version 0, which equals the initial uniformChecked_
// and so can't count as checked. When the result is false, colour may hold an older uniform colour
// and should not be used.
bool Texture2D::IsUniform(Color& colour) const {
  // Without its pixels a texture keeps the answer it had when they went.
  if (!released_ && (uniformChecked_ != version() || version() == 0)) {
    uniformChecked_ = version();
    uniform_ = pixels_.size() >= 4;
    for (size_t i = 4; i < pixels_.size() && uniform_; i += 4)
      uniform_ = std::equal(pixels_.begin() + i, pixels_.begin() + i + 4, pixels_.begin());
    if (uniform_) uniformColour_ = Color::rgb8(pixels_[0], pixels_[1], pixels_[2], pixels_[3]);
  }
  colour = uniformColour_;
  return uniform_;
}

}  // namespace kb
