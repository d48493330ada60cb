#pragma once
// What the UI hands the renderer each frame: textured, tinted 2D triangles in window
// pixels (origin bottom-left, y up), grouped into draws by texture and clip rectangle.
// The renderer draws them after the 3D scene, in order.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace kb {

/// Opaque texture handle given out by the renderer; 0 is plain white.
using TextureId = uint32_t;

struct ScreenVertex {
  float x, y;  ///< window pixels
  float u, v;  ///< texture coordinates, 0..1
  Color color;
};

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  ///< window pixels; width <= 0: no clipping
};

struct ScreenDraw {
  TextureId texture = 0;
  ScreenRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class ScreenBatch {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
  }
  /// Adds a quad; starts a new draw when the texture or clip changes.
  void AddQuad(TextureId texture, const ScreenRect& clip, const ScreenVertex (&corners)[4]) {
    AddTriangles(texture, clip, corners, 4, kQuadIndices, 6);
  }
  /// Adds an indexed fan or strip already triangulated (radial fills, rounded frames).
  void AddTriangles(TextureId texture, const ScreenRect& clip, const ScreenVertex* verts,
                    uint32_t vertexCount, const uint32_t* idx, uint32_t indexCount) {
    if (draws.empty() || draws.back().texture != texture || !SameClip(draws.back().clip, clip))
      draws.push_back({texture, clip, static_cast<uint32_t>(indices.size()), 0});
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    for (uint32_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    draws.back().indexCount += indexCount;
  }

  std::vector<ScreenVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<ScreenDraw> draws;

 private:
  static constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  static bool SameClip(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

}  // namespace kb
