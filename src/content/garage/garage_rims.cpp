#include "content/garage/garage_rims.h"

#include <cmath>
#include <vector>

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

uint8_t Byte(float v) {
  return static_cast<uint8_t>(Mathf::Clamp01(v) * 255 + 0.5f);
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
  const int n = 128;
  auto t = std::make_shared<Texture2D>(n, n);
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
  const Color rubber{0.09f, 0.09f, 0.1f, 1};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::atan2(dy, dx);
      Color c = rubber;
      if (r < 0.72f) {
        bool metal;
        float shade = 1;
        if (d.spokes == 0) {
          // A solid disc with a ring of round vents.
          const int holes = 7;
          const float ha = std::round(a / (2 * Mathf::PI) * holes) * (2 * Mathf::PI) / holes;
          const float hx = std::cos(ha) * 0.46f, hy = std::sin(ha) * 0.46f;
          const float hd = std::sqrt((dx - hx) * (dx - hx) + (dy - hy) * (dy - hy));
          metal = hd > 0.13f;
          shade = 0.8f + 0.35f * (1 - r / 0.72f);
        } else {
          const float sector = std::fmod(a / (2 * Mathf::PI) * d.spokes + 10.0f, 1.0f);
          const float off = std::fabs(sector - 0.5f);
          const float half = d.width + 0.08f * (1 - r / 0.72f);
          metal = off < half && (!d.split || off > half * 0.35f || r < 0.3f);
          if (metal) shade = 0.85f + 0.3f * (0.5f - off);
        }
        c = metal || r < 0.2f ? d.metal * shade : d.dark;
        // Wheel nuts round the hub.
        const float na = std::fmod(a / (2 * Mathf::PI) * 5 + 10.1f, 1.0f);
        if (r > 0.09f && r < 0.15f && std::fabs(na - 0.5f) < 0.08f) c = d.dark;
        if (r < 0.06f) c = d.dark * 1.5f;  // the centre cap
      } else if (r < 0.8f) {
        c = d.metal * 1.1f;  // the lip
      } else if (r < 0.84f) {
        c = rubber * 1.6f;  // the tyre's bead
      }
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      // Outside the tyre the picture is clear (the wheel's disc never shows it; the rim
      // screen's buttons show a round wheel).
      p[3] = r < 0.86f ? 255 : 0;
    }
  t->SetPixels32(px.data());
  t->setName(std::string("Rim") + d.name);
  t->setWrapMode(WrapMode::Clamp);
  t->Apply();
  return t;
}

}  // namespace kb::content
