#include "content/garage/garage_rims.h"

#include "content/car/rim_painter.h"

namespace kb::content {

namespace {

struct RimDesign {
  const char* name;
  int price;
  int spokes;   ///< 0: a solid disc with round holes
  float width;  ///< spoke half-width, share of a sector at the lip
  bool split;   ///< each spoke split in two
  Color metal, dark;
};

const RimDesign kRims[kGarageRimCount] = {
    {"Classic", 0, 5, 0.11f, false, {0.78f, 0.8f, 0.83f, 1}, {0.16f, 0.17f, 0.19f, 1}},
    {"Street", 500, 10, 0.16f, false, {0.62f, 0.64f, 0.68f, 1}, {0.1f, 0.1f, 0.12f, 1}},
    {"Blackline", 1000, 6, 0.14f, true, {0.16f, 0.16f, 0.18f, 1}, {0.55f, 0.1f, 0.1f, 1}},
    {"Turbine", 1500, 0, 0.0f, false, {0.85f, 0.86f, 0.88f, 1}, {0.08f, 0.08f, 0.09f, 1}},
    {"Gold Star", 2500, 5, 0.2f, true, {0.86f, 0.68f, 0.24f, 1}, {0.12f, 0.1f, 0.06f, 1}},
    {"Neon", 4000, 8, 0.1f, false, {0.2f, 0.85f, 0.9f, 1}, {0.05f, 0.08f, 0.12f, 1}},
};

const RimDesign& Design(int index) {
  return kRims[(index >= 0 && index < kGarageRimCount) ? index : 0];
}

}  // namespace

int GarageRimPrice(int index) {
  return Design(index).price;
}

std::string GarageRimName(int index) {
  return Design(index).name;
}

std::shared_ptr<Texture2D> DrawGarageRim(int index) {
  const RimDesign& d = Design(index);
  RimStyle style;
  style.spokes = d.spokes;
  style.spokeHalfWidth = d.width;
  style.spokeWidening = 0.08f;
  style.splitSpokes = d.split;
  style.centreCap = true;
  // Outside the tyre the picture is clear (the wheel's disc never shows it; the rim
  // screen's buttons show a round wheel).
  style.clearOutsideTyre = true;
  style.metal = d.metal;
  style.dark = d.dark;
  return DrawRim(style, std::string("Rim") + d.name);
}

}  // namespace kb::content
