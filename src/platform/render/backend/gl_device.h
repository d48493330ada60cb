#pragma once
// Inside the renderer: carries out a frame plan with OpenGL 3.3 core or OpenGL ES 3.0.
// Needs the window's GL context to be current. No GL types leak out of this header.

#include <cstdint>
#include <memory>

#include "platform/render/frame_plan.h"
#include "platform/render/image_io.h"
#include "platform/render/screen_batch.h"

namespace kb {

class GlDevice {
 public:
  /// Builds the shaders and buffers in the current context; nullptr and one error line
  /// when that fails.
  static std::unique_ptr<GlDevice> Create(bool es);
  ~GlDevice();

  bool es() const;
  /// Several index runs go in one call (glMultiDrawElements; desktop GL only).
  bool multiDraw() const;
  /// Draws the 3D passes and leaves the result in the window's framebuffer.
  void DrawFrame(const FramePlan& plan);
  /// Draws UI triangles over the window's framebuffer.
  void DrawScreen(const ScreenBatch& batch, int screenW, int screenH);
  /// Frees GPU copies of assets that were not drawn for a while (merged static geometry
  /// stays: its CPU copy is let go once uploaded).
  void EndFrame(int64_t frame);
  /// The merged geometry has its GPU copy (its CPU arrays are no longer needed).
  bool HoldsGeometry(const StaticGeometry& geometry) const;
  /// The merged geometry is gone: its GPU copy goes too.
  void ForgetGeometry(const StaticGeometry& geometry);

 private:
  GlDevice();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
