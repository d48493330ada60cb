#pragma once
// The city's pictures, drawn in code: asphalt with its markings, pavement slabs, grass,
// house fronts by day with their lit windows for the night, roofs, the glow under a
// street lamp. Each call draws a new texture (a few milliseconds at most).

#include <memory>

#include "platform/render/texture_2d.h"

namespace kb::content {

/// A road 10 m across and 12 m along: asphalt, edge lines and a dashed centre line.
std::shared_ptr<Texture2D> DrawRoadTexture();
/// Plain asphalt, 8 m square (junctions, car parks).
std::shared_ptr<Texture2D> DrawAsphaltTexture();
/// Concrete slabs, 3 m square.
std::shared_ptr<Texture2D> DrawPavementTexture();
/// Grass, 6 m square.
std::shared_ptr<Texture2D> DrawGrassTexture();
/// Compacted earth with tyre ruts, 8 m square.
std::shared_ptr<Texture2D> DrawDirtTexture();

enum class FacadeStyle { Glass, Office, Brick, Plaster };
/// Floor height and bay width the facade pictures are drawn for, metres.
struct FacadeGrid {
  float floor;
  float bay;
  /// Floors and bays in one picture.
  int floors, bays;
};
FacadeGrid FacadeGridOf(FacadeStyle style);
/// The front of a building by day, and the same windows lit at night (black elsewhere).
struct FacadeTextures {
  std::shared_ptr<Texture2D> day;
  std::shared_ptr<Texture2D> night;
};
FacadeTextures DrawFacadeTextures(FacadeStyle style, unsigned seed);

/// Flat roof gravel, 8 m square.
std::shared_ptr<Texture2D> DrawRoofTexture();
/// Clay roof tiles, 4 m square.
std::shared_ptr<Texture2D> DrawRoofTilesTexture();
/// Dressed stone for the boundary wall, 4 m x 2 m.
std::shared_ptr<Texture2D> DrawStoneWallTexture();
/// Red and white stripes for barriers, 2 m across.
std::shared_ptr<Texture2D> DrawBarrierTexture();
/// Soft round glow, bright in the middle and black at the edge.
std::shared_ptr<Texture2D> DrawGlowTexture(const Color& colour);
/// One colour (the day versions of the night textures are black).
std::shared_ptr<Texture2D> DrawPlainTexture(const Color& colour, const char* name);

}  // namespace kb::content
