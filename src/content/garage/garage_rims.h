#pragma once
// The garage's rim designs and their prices (rim 0 is the car's own and always free).

#include <memory>
#include <string>

#include "platform/render/texture_2d.h"

namespace kb::content {

/// How many rim designs the garage offers.
inline constexpr int kGarageRimCount = 6;

/// Price of rim `index` in coins (0 for rim 0).
int GarageRimPrice(int index);
/// Its name on the rim screen.
std::string GarageRimName(int index);
/// Draws rim `index` across a square picture, as the wheel's end disc maps it (a few
/// milliseconds). Indexes outside 0..kGarageRimCount-1 draw rim 0.
std::shared_ptr<Texture2D> DrawGarageRim(int index);

}  // namespace kb::content
