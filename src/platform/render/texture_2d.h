#pragma once
// A 2D texture of RGBA8 pixels held on the CPU: drawn in code (rim designs, road
// markings, font atlases) or read from a PNG file. Row 0 is the bottom row, so pixel
// (0, 0) is where texture coordinate (0, 0) samples. Changes reach the GPU on Apply().
//
// A texture drawn once and never read again can let its CPU copy go once the GPU holds
// its own (Apply(true)): with a software rasteriser the GPU copy lives in this process
// too, so keeping both doubles what the picture costs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace kb {

class Texture2D : public Texture {
 public:
  /// A texture of the given size (each side 1..8192), filled with `fill`.
  Texture2D(int width, int height, const Color& fill = Color::white());

  /// Reads a PNG file; nullptr (and one error line) if it is missing or broken.
  static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
  static std::shared_ptr<Texture2D> LoadPngFromMemory(const uint8_t* data, size_t size,
                                                      const std::string& name = "memory");

  /// Pixel colour; coordinates are clamped to the texture. Once the pixels went to the
  /// GPU for good (see Apply) there is nothing to read: one error line, and clear.
  Color GetPixel(int x, int y) const;
  /// Sets one pixel (ignored outside the texture). Call Apply() when done. On a texture
  /// whose pixels went to the GPU for good it logs one error and starts from clear.
  void SetPixel(int x, int y, const Color& c);
  /// Fills the whole texture.
  void Fill(const Color& c);
  /// Replaces all pixels from width*height*4 bytes of RGBA, bottom row first.
  void SetPixels32(const uint8_t* rgba);
  /// Changes the size; the pixels are cleared to `fill`.
  void Resize(int width, int height, const Color& fill = Color::clear());

  /// RGBA8, bottom row first, width*height*4 bytes (empty once they went to the GPU for
  /// good: see holdsPixels).
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// For drawing into; like SetPixel on a texture whose pixels went to the GPU for good.
  std::vector<uint8_t>& mutablePixels();

  /// Sends the changed pixels to the GPU at the next frame. With `releaseOnUpload`, the
  /// CPU copy goes once the renderer has uploaded it (until then it reads as usual, and
  /// without a GPU it stays); the texture keeps its size, sampling and IsUniform answer.
  /// For pictures drawn once. Filling or replacing every pixel later takes it back.
  void Apply(bool releaseOnUpload = false);
  /// Whether the CPU copy is here (false once it went to the GPU for good).
  bool holdsPixels() const { return !released_; }
  /// Applied with releaseOnUpload and not changed since.
  bool releasesOnUpload() const { return releaseOnUpload_; }
  size_t cpuBytes() const override { return pixels_.capacity(); }
  /// The renderer calls this once its copy of the current pixels is made: a texture
  /// applied with releaseOnUpload lets its CPU copy go.
  void Uploaded() const;

  /// Every pixel is the same colour (as of the last Apply): true, with that colour. A
  /// renderer then uses the colour and samples nothing (it looks the same, filtered or not).
  bool IsUniform(Color& colour) const;

  /// Whether the GPU copy keeps a mipmap chain (for textures seen at a distance).
  bool mipmaps() const { return mipmaps_; }
  void setMipmaps(bool on) {
    mipmaps_ = on;
    touch();
  }

 private:
  void TakeBack(bool editing);

  mutable std::vector<uint8_t> pixels_;
  bool mipmaps_ = true;
  bool releaseOnUpload_ = false;
  mutable bool released_ = false;
  mutable uint64_t uniformChecked_ = 0;  // the version IsUniform last looked at
  mutable bool uniform_ = false;
  mutable Color uniformColour_;
};

}  // namespace kb
