#pragma once
// Paints a wheel's rim and tyre across a square picture, as the wheel's end disc maps
// it: the car's own rims and the garage's designs are all drawn here.

#include <memory>
#include <string>

#include "platform/render/texture_2d.h"

namespace kb::content {

struct RimStyle {
  int spokes = 5;                 ///< 0: a solid disc with a ring of round vents
  float spokeHalfWidth = 0.11f;   ///< a spoke's half-width at the lip, share of a sector
  float spokeWidening = 0.1f;     ///< added to the half-width towards the hub
  bool splitSpokes = false;       ///< each spoke split in two
  bool centreCap = false;         ///< a darker cap on the hub
  bool clearOutsideTyre = false;  ///< the picture is see-through outside the tyre
  Color metal{0.78f, 0.8f, 0.83f, 1};
  Color dark{0.16f, 0.17f, 0.19f, 1};
};

/// Draws the rim (128 x 128, clamped at the edges) under the texture name `name`.
std::shared_ptr<Texture2D> DrawRim(const RimStyle& style, const std::string& name);

}  // namespace kb::content
