#pragma once
// A texture that a camera draws into (a minimap, a cutscene monitor). It lives on the GPU
// only; the UI and materials sample it by its handle like any other texture.

#include "platform/render/texture.h"

namespace kb {

class RenderTexture : public Texture {
 public:
  /// Each side 1..4096 pixels.
  RenderTexture(int width, int height, bool depthBuffer = true);
  bool isRenderTarget() const override { return true; }
  bool depthBuffer() const { return depth_; }
  /// Changes the size (the contents are lost).
  void Resize(int width, int height);

 private:
  bool depth_;
};

}  // namespace kb
