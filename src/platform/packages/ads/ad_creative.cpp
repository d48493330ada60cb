/*
 * Turns an advert kind and a 64-bit seed into finished text, colours and pixels. Compose spends
 * the first random number on choosing a campaign from a fixed table, then passes the same
 * generator state to Paint, whose five further draws place the horizon, the sun and the wheel. The
 * look of an advert therefore depends on the number and order of draws as well as on the seed.
 * Picture width and height must be set before Paint runs, since it sizes the buffer from them.
 */
#include "platform/packages/ads/ad_creative.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kb {
namespace {

struct Campaign {
  const char* advertiser;
  const char* headline;
  const char* body;
  Color sky, horizon, accent;
};

// Invented advertisers of the city the game is set in.
constexpr Campaign kCampaigns[] = {
    {"Gripline Tyres", "Hold the road, rain or shine", "Fitting while you wait",
     Color::rgb8(40, 60, 120), Color::rgb8(240, 150, 90), Color::rgb8(255, 196, 0)},
    {"Night Owl Coffee", "Stay sharp on the late shift", "Open all night on Ring Road",
     Color::rgb8(20, 18, 50), Color::rgb8(120, 60, 130), Color::rgb8(250, 230, 180)},
    {"Parkwise", "Find a space before you get there", "Free for your first month",
     Color::rgb8(60, 150, 210), Color::rgb8(200, 235, 250), Color::rgb8(40, 200, 120)},
    {"Sunny Side Car Wash", "Shine in five minutes flat", "Wax included every Sunday",
     Color::rgb8(70, 170, 230), Color::rgb8(255, 230, 140), Color::rgb8(255, 90, 80)},
    {"Roadside Radio", "Your drive, your music", "Tune in on 98.4", Color::rgb8(90, 30, 90),
     Color::rgb8(250, 110, 70), Color::rgb8(120, 230, 255)},
    {"Tow & Go", "Help on every corner of the city", "One call, twenty minutes",
     Color::rgb8(30, 40, 50), Color::rgb8(90, 110, 130), Color::rgb8(255, 140, 0)},
};

// Advances the state by a fixed odd step and returns a scrambled copy of it. The arithmetic relies
// on unsigned 64-bit wraparound, so no seed, zero included, needs special handling.
uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result is
// (2^24 - 1) / 2^24, so 1.0 is never returned.
float Unit(uint64_t& s) {
  return static_cast<float>(SplitMix(s) >> 40) / static_cast<float>(1 << 24);
}

// A road running to the horizon under an evening sky, with the sun low and the
// advertiser's colour on a wheel in the foreground.
void Paint(AdCreative& c, const Campaign& k, uint64_t& s) {
  const int w = c.pictureWidth, h = c.pictureHeight;
  c.picture.assign(static_cast<size_t>(w) * h * 4, 255);
  // These draws are in a fixed order; adding or swapping one changes the picture for existing
  // seeds.
  const float horizon = 0.42f + 0.08f * Unit(s);
  const float sunX = 0.2f + 0.6f * Unit(s), sunY = horizon + 0.12f + 0.12f * Unit(s);
  const float sunR = 0.09f + 0.04f * Unit(s);
  const float wheelX = Unit(s) < 0.5f ? 0.18f : 0.82f, wheelY = 0.2f, wheelR = 0.14f;
  // Horizontal distances are multiplied by this so circles stay round: at 512 by 256 it is 2, and
  // 0.1 of the width counts as 0.2 of the height.
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const Color asphalt = Color::rgb8(52, 54, 60),
              verge = Color::Lerp(k.horizon, Color::black(), 0.6f);
  // The glow ends at 1.6 sun radii, where its blend factor 0.35 * (1.6 - 1.6) reaches zero, so it
  // fades out without an edge.
  const float glowR = sunR * 1.6f, wheelR2 = wheelR * wheelR;
  for (int y = 0; y < h; ++y) {
    const float v = (y + 0.5f) / h;
    // What depends on the row only.
    const bool sky = v >= horizon;
    const Color skyRow = Color::Lerp(k.horizon, k.sky, (v - horizon) / (1.0f - horizon));
    const float sunDy = v - sunY, wheelDy = v - wheelY;
    // Perspective: the road's half width grows from nothing at the horizon, and the dashes
    // of its centre line shorten towards it.
    const float depth = sky ? 0.0f : (horizon - v) / horizon;
    const float half = 0.04f + 0.46f * depth;
    // The 0.05 keeps the division finite at depth 0. Depth 0.75 gives 1.25, whose fraction 0.25
    // paints a dash; depth 0.575 gives 1.6, a gap.
    const bool dash = std::fmod(1.0f / (depth + 0.05f), 1.0f) < 0.5f;
    const Color vergeRow = Color::Lerp(verge, Color::black(), 0.4f * depth);
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w;
      Color px;
      if (sky) {
        px = skyRow;
        const float dx = (u - sunX) * aspect, d2 = dx * dx + sunDy * sunDy;
        if (d2 < sunR * sunR)
          px = Color::Lerp(px, Color::rgb8(255, 240, 200), 0.9f);
        else if (d2 < glowR * glowR)
          px = Color::Lerp(px, Color::rgb8(255, 220, 170), 0.35f * (1.6f - std::sqrt(d2) / sunR));
      } else {
        const float off = std::fabs(u - 0.5f);
        if (off < half) {
          px = asphalt;
          if (dash && off < 0.006f + 0.01f * depth) px = Color::rgb8(235, 235, 220);
          if (half - off < 0.01f + 0.01f * depth) px = Color::rgb8(200, 200, 200);
        } else {
          px = vergeRow;
        }
      }
      // The wheel: tyre, rim in the advertiser's colour, hub.
      const float dx = (u - wheelX) * aspect, d2 = dx * dx + wheelDy * wheelDy;
      // Radii are compared squared: the tyre lies beyond 0.68 of the wheel's radius, and the hub
      // within 0.2 of it (0.04 squared out).
      if (d2 < wheelR2)
        px = d2 > wheelR2 * 0.68f * 0.68f
                 ? Color::rgb8(25, 25, 28)
                 : (d2 > wheelR2 * 0.04f ? k.accent : Color::rgb8(60, 60, 64));
      uint8_t* p = &c.picture[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = Color::ToByte(px.r);
      p[1] = Color::ToByte(px.g);
      p[2] = Color::ToByte(px.b);
      p[3] = 255;
    }
  }
}

}  // namespace

AdCreative AdCreative::Compose(AdKind kind, uint64_t seed) {
  uint64_t s = seed;
  const Campaign& k = kCampaigns[SplitMix(s) % std::size(kCampaigns)];
  AdCreative c;
  c.advertiser = k.advertiser;
  c.headline = k.headline;
  c.body = k.body;
  c.background = Color::Lerp(k.sky, Color::black(), 0.35f);
  c.accent = k.accent;
  if (kind == AdKind::Banner) {
    c.pictureWidth = c.pictureHeight = 128;
  } else {
    c.pictureWidth = 512;
    c.pictureHeight = 256;
  }
  if (kind == AdKind::Video) c.videoSeconds = kVideoSeconds;
  // Uses the state left after the campaign draw, not the original seed.
  Paint(c, k, s);
  c.composedOn = std::this_thread::get_id();
  return c;
}

}  // namespace kb
