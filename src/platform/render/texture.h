#pragma once
// Base of every texture the renderer can sample: generated or loaded 2D textures and the
// render targets that cameras draw into. Each has a handle (TextureId) that stays unique
// for the whole run, which the UI puts into its screen batches.

#include <cstdint>
#include <string>

#include "platform/render/screen_batch.h"

namespace kb {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Handle for screen batches and lookups; never 0 (0 means plain white).
  TextureId id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode f);
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode w);

  /// Changes whenever the pixels, size or sampling change.
  uint64_t version() const { return version_; }
  virtual bool isRenderTarget() const { return false; }

  /// The live texture with this handle, or nullptr once it is gone (or for 0).
  static Texture* Find(TextureId id);
  /// Number of live textures (for leak checks in tests).
  static size_t LiveCount();
  /// Bytes of pixels it holds on the CPU (none for render targets, drawn on the GPU).
  virtual size_t cpuBytes() const { return 0; }
  /// Those of every live texture (for memory figures).
  static size_t LiveCpuBytes();

 protected:
  Texture(int width, int height);
  void touch();
  int width_ = 0, height_ = 0;

 private:
  TextureId id_ = 0;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  uint64_t version_ = 0;
};

}  // namespace kb
