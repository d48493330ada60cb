#pragma once
// Inside the renderer: the list of draws for one frame, built without any GPU calls so
// that the headless backend counts exactly what the GL backend draws.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace kb {

class Mesh;
class MeshRenderer;
class RenderTexture;

/// The vertex the GPU reads: world or local position, normal, uv and colour (36 bytes).
struct GpuVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  uint8_t r, g, b, a;
};

/// The vertices and indices of everything merged at once (one buffer on the GPU for all
/// the batches made of it, so that the shadow pass draws all of them in one call).
struct StaticGeometry {
  uint64_t version = 0;  // unique: the GPU copy is made once per version
  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
};

/// Opaque geometry merged at scene build: one range of the shared geometry per look
/// (materials that differ only in colour share one, their colours in the vertices), its
/// pieces laid out cell by cell so that what one camera sees forms few index runs.
struct StaticBatch {
  struct Source {
    MeshRenderer* renderer = nullptr;    // nullptr once destroyed or taken out
    const Mesh* mesh = nullptr;          // compared by address before it is read
    const Material* material = nullptr;  // its own, whose colour may be in the vertices
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t cell = 0;
    uint32_t layerBit = 1;
    uint64_t transformVersion = 0;
    uint64_t materialsStamp = 0;
    uint64_t meshVersion = 0;
    Matrix4x4 world;  // where it was merged
  };
  struct Cell {
    Bounds bounds;
    uint32_t firstSource = 0, sourceCount = 0;
  };
  std::shared_ptr<StaticGeometry> geometry;
  std::shared_ptr<Material> material;  // the look's own white one when colours were merged
  /// The materials whose colours went into the vertices, as they were then (a change to
  /// one takes its pieces out of the batch).
  std::vector<std::pair<std::shared_ptr<Material>, uint64_t>> baked;
  bool castShadows = true;
  bool receiveShadows = true;
  std::vector<Source> sources;
  std::vector<Cell> cells;
  Bounds bounds;
  int liveSources = 0;
  uint32_t checkCursor = 0;  // where the rolling check of unseen pieces goes on next frame
};

struct IndexRun {
  uint32_t first, count;  // in indices
};

enum class DrawKind : uint8_t { Single, Static, Dynamic, Sky };

struct DrawItem {
  DrawKind kind = DrawKind::Single;
  bool mirrored = false;  // negative scale: the winding flips
  bool receiveShadows = true;
  const Material* material = nullptr;
  // Single: one sub-mesh of one mesh.
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Matrix4x4* model = nullptr;
  // Static: runs [runFirst, runFirst + runCount) of the pass's runs.
  const StaticBatch* batch = nullptr;
  uint32_t runFirst = 0, runCount = 0;
  // Dynamic: members [first, first + count) of the pass's members.
  uint32_t memberFirst = 0, memberCount = 0;
  float distance = 0;
  uint32_t triangles = 0;
  const MeshRenderer* first = nullptr;  // for draw records
};

/// One small mesh gathered into a dynamic batch.
struct DynamicMember {
  const Mesh* mesh;
  const Matrix4x4* model;
  bool mirrored;
  int submesh = 0;
  Color tint = Color::white();  // its material's colour, when the draw's is white
};

struct RenderPass {
  const Camera* camera = nullptr;  // nullptr for the shadow pass
  Matrix4x4 view, proj, viewProj;
  Vector3 eye;
  const RenderTexture* target = nullptr;
  int vpX = 0, vpY = 0, vpW = 1, vpH = 1;  // pixels of the target (or the scaled screen)
  CameraClear clear = CameraClear::Skybox;
  Color clearColor;
  float fogStart = 0, fogEnd = 0;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<IndexRun> runs;
  std::vector<DynamicMember> members;
  int visible = 0, culled = 0;  // renderers drawn / left out by culling
  void Reset() {
    visible = culled = 0;
    opaque.clear();
    transparent.clear();
    runs.clear();
    members.clear();
    target = nullptr;
    camera = nullptr;
  }
};

struct FramePlan {
  int screenW = 1, screenH = 1;  // window pixels
  int sceneW = 1, sceneH = 1;    // scaled 3D size
  int msaa = 0;
  /// Smooth the edges in the pass that puts the 3D frame on the window (where
  /// multisampling costs too much); `sharpen` 0..1 puts back what scaling up blurs.
  bool smoothEdges = false;
  float sharpen = 0;
  bool perPixel = false;
  bool shadows = false;
  bool shadowRedraw = true;    // false: the shadow map of an earlier frame is used again
  bool oneTapShadows = false;  // one filtered look-up of the map per pixel, not four
  int shadowSize = 0;
  float shadowTexelMetres = 0;  // world size of one shadow map texel
  RenderPass shadow;
  Matrix4x4 shadowMatrix;          // world -> shadow map texture space 0..1
  std::vector<RenderPass> passes;  // render targets first, then the screen
  size_t passCount = 0;            // passes in use (the vector keeps its capacity)
  bool anyScreenPass = false;

  // Lighting, resolved for the shaders.
  Vector3 toSun{0, 1, 0};  // unit, towards the light
  Color sunColor;          // colour x intensity
  Color ambient, fogColor, skyZenith, skyHorizon, skyGround;
  bool fog = true;
  bool sunDisc = true;
};

}  // namespace kb
