#pragma once
// What the renderer drew (or, headless, would have drawn) in one frame.

#include <cstdint>
#include <string>

namespace kb {

struct RenderStats {
  int64_t frame = 0;        ///< frames rendered so far, this one included
  int drawCalls = 0;        ///< every draw the GPU is asked for: scene, shadows, sky, UI
  int sceneDrawCalls = 0;   ///< opaque and transparent geometry of the camera passes
  int shadowDrawCalls = 0;  ///< geometry drawn into the shadow map
  int skyDrawCalls = 0;
  int screenDrawCalls = 0;  ///< UI draws
  int64_t triangles = 0;    ///< all triangles of all the draws above
  int64_t sceneTriangles = 0;
  int cameras = 0;            ///< camera passes (screen and render targets)
  int visibleRenderers = 0;   ///< renderers drawn by a camera pass, merged ones included
  int culledRenderers = 0;    ///< renderers outside a camera's view or draw distance
  int staticBatchDraws = 0;   ///< draws of merged static geometry
  int dynamicBatchDraws = 0;  ///< draws that gather many small meshes
  int dynamicBatchedRenderers = 0;
  int shadowMapSize = 0;       ///< 0 when no shadows were drawn
  float renderScale = 1;       ///< share of the window's width the 3D scene was drawn at
  bool edgeSmoothing = false;  ///< the edges were smoothed on the way to the window
};

/// One draw, kept when recording is on (tests look at what was drawn).
struct DrawRecord {
  enum class Kind { Single, StaticBatch, DynamicBatch, Sky, Shadow, Screen };
  Kind kind = Kind::Single;
  std::string camera;    ///< the camera's object name ("" for the UI and shadows)
  std::string material;  ///< material name
  std::string object;    ///< the drawn object's name (the first one of a batch)
  int triangles = 0;
  int objects = 1;  ///< renderers in this draw
};

}  // namespace kb
