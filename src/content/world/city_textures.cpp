/*
 * Paints the city's surfaces pixel by pixel in code. Each drawing function works out a colour from
 * the pixel's position, adding speckle from a hash and, in many of them, softer patches from a
 * noise field, and then turns its canvas into a texture. There is no running random state: a pixel
 * depends only on its coordinates and the seeds, so a picture comes out the same whenever it is
 * drawn. Facades are drawn as a day and a night picture on the same grid of windows.
 */
#include "content/world/city_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kb::content {

namespace {

// Keeps the low 24 bits and divides by 2 to the 24th, so the result is at least 0 and always below
// 1. The arithmetic is unsigned, where overflow simply wraps round.
float Hash(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// Tiling noise over a square picture of side `size`: `octaves` layers of smoothly
// interpolated random values, the first on a lattice of `basePeriod` cells, each next one
// twice as fine and half as strong. 0..1, one value per pixel.
class NoiseField {
 public:
  // `basePeriod` must be a power of two for the masks to wrap properly, and `octaves` at least 1,
  // or the sum of weights that the field is divided by stays zero.
  NoiseField(int size, int basePeriod, int octaves, unsigned seed)
      : size_(size), v_(static_cast<size_t>(size) * size, 0.0f) {
    float amp = 0.5f, norm = 0;
    int period = basePeriod;
    std::vector<float> lattice;
    for (int o = 0; o < octaves; ++o) {
      lattice.resize(static_cast<size_t>(period) * period);
      // The seed shifts with each octave, so the layers don't repeat one another's values.
      for (int j = 0; j < period; ++j)
        for (int i = 0; i < period; ++i) lattice[j * period + i] = Hash(i, j, seed + o * 101u);
      // Periods are powers of two: wrap with a mask. The column terms are the same on
      // every row, so they are worked out once.
      const int mask = period - 1;
      const float scale = static_cast<float>(period) / static_cast<float>(size);
      std::vector<int> c0(size), c1(size);
      std::vector<float> cf(size);
      for (int x = 0; x < size; ++x) {
        // Position on the lattice. With 128 pixels and a period of 4, pixel 40 lies at 1.25: cell
        // 1, a quarter of the way across, which the smoothing curve turns into 0.156.
        float fx = x * scale;
        int ix = static_cast<int>(fx);
        fx -= static_cast<float>(ix);
        cf[x] = fx * fx * (3 - 2 * fx);
        c0[x] = ix & mask;
        // The last cell takes the first column as its right neighbour, (3 + 1) & 3 = 0 for a
        // period of 4. This is what makes opposite edges of the picture join.
        c1[x] = (ix + 1) & mask;
      }
      for (int y = 0; y < size; ++y) {
        float fy = y * scale;
        int iy = static_cast<int>(fy);
        fy -= static_cast<float>(iy);
        fy = fy * fy * (3 - 2 * fy);
        const float* r0 = &lattice[static_cast<size_t>(iy & mask) * period];
        const float* r1 = &lattice[static_cast<size_t>((iy + 1) & mask) * period];
        float* out = &v_[static_cast<size_t>(y) * size];
        for (int x = 0; x < size; ++x) {
          float top = r0[c0[x]] + (r0[c1[x]] - r0[c0[x]]) * cf[x];
          float bottom = r1[c0[x]] + (r1[c1[x]] - r1[c0[x]]) * cf[x];
          out[x] += amp * (top + (bottom - top) * fy);
        }
      }
      norm += amp;
      amp *= 0.5f;
      period *= 2;
    }
    // Brings the sum back to 0..1. Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
    for (float& f : v_) f /= norm;
  }
  // There is no bounds check, so a field must be at least as large as the picture that reads it.
  float operator()(int x, int y) const { return v_[y * size_ + x]; }

 private:
  int size_;
  std::vector<float> v_;
};

// Alpha is left as it is, so darkening a colour doesn't make it more transparent.
Color Shade(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Add(const Color& c, float d) {
  return {c.r + d, c.g + d, c.b + d, c.a};
}

// A picture being drawn, row 0 at the bottom (as the texture keeps it).
class Pixels {
 public:
  Pixels(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Points off the canvas are dropped, so shapes may hang over its edge. Get instead answers with
  // the nearest edge pixel.
  void Set(int x, int y, const Color& c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
  }
  Color Get(int x, int y) const {
    return px_[static_cast<size_t>(std::clamp(y, 0, h_ - 1)) * w_ + std::clamp(x, 0, w_ - 1)];
  }
  template <class F>
  void Each(F f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Set(x, y, f(x, y));
  }
  // x1 and y1 are not included, so rectangles that share an edge value meet without overlapping.
  void Rect(int x0, int y0, int x1, int y1, const Color& c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  std::shared_ptr<Texture2D> Make(const char* name) const {
    auto t = std::make_shared<Texture2D>(w_, h_);
    std::vector<uint8_t> rgba(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Color& c = px_[i];
      rgba[i * 4 + 0] = Color::ToByte(c.r);
      rgba[i * 4 + 1] = Color::ToByte(c.g);
      rgba[i * 4 + 2] = Color::ToByte(c.b);
      rgba[i * 4 + 3] = Color::ToByte(c.a);
    }
    // The pixels have to be in place before Apply below sends them to the GPU.
    t->SetPixels32(rgba.data());
    t->setName(name);
    // The surfaces are drawn once for the run and only shown: the GPU keeps the one copy.
    t->Apply(true);
    return t;
  }

 private:
  int w_, h_;
  std::vector<Color> px_;
};

Color Asphalt(int x, int y, const NoiseField& blotches, unsigned seed) {
  // Both terms are centred on zero, so they vary the grey without shifting its average. It stays
  // between 0.19 and 0.31.
  float blotch = blotches(x, y) - 0.5f;
  float grain = Hash(x, y, seed + 7) - 0.5f;
  float g = 0.25f + blotch * 0.07f + grain * 0.05f;
  return {g, g, g * 1.04f, 1};
}

}  // namespace

std::shared_ptr<Texture2D> DrawRoadTexture() {
  const int n = 256;
  Pixels p(n, n);
  // The picture covers the full 10 m width of a road and 12 m of its length. That is two whole
  // rounds of the 6 m dash pattern, so the dashes carry on evenly where the picture repeats.
  const float metresAcross = 10, metresAlong = 12;
  const NoiseField blotches(n, 4, 3, 11), wearField(n, 8, 2, 23);
  // Darker where the tyres run, 0.8 m either side of each lane's middle.
  std::vector<float> tracks(n, 1.0f);
  for (int x = 0; x < n; ++x) {
    float across = (x + 0.5f) / n * metresAcross;
    for (float lane : {2.5f, 7.5f})
      for (float track : {-0.8f, 0.8f}) {
        // A bell curve 0.35 m wide: 12% darker in the middle of a track and about 4% darker 0.35 m
        // to the side. Multiplying lets neighbouring tracks blend.
        float d = (across - lane - track) / 0.35f;
        tracks[x] *= 1.0f - 0.12f * std::exp(-d * d);
      }
  }
  p.Each([&](int x, int y) {
    Color c = Shade(Asphalt(x, y, blotches, 11), tracks[x]);
    float u = (x + 0.5f) / n, along = (y + 0.5f) / n * metresAlong;
    float across = u * metresAcross;
    float wear = 0.75f + 0.25f * wearField(x, y);
    Color paint{0.92f * wear, 0.92f * wear, 0.88f * wear, 1};
    // The edge lines are 0.15 m wide, which is about four pixels at 256 pixels to 10 m.
    bool edge = (across > 0.3f && across < 0.45f) || (across > 9.55f && across < 9.7f);
    bool dash = std::fabs(across - 5.0f) < 0.1f && std::fmod(along, 6.0f) < 3.0f;
    // A tenth of the asphalt shows through, so its grain carries on under the paint.
    if (edge || dash) c = Color::Lerp(c, paint, 0.9f);
    return c;
  });
  return p.Make("Road");
}

std::shared_ptr<Texture2D> DrawAsphaltTexture() {
  const int n = 128;
  Pixels p(n, n);
  const NoiseField blotches(n, 4, 3, 31);
  p.Each([&](int x, int y) { return Asphalt(x, y, blotches, 31); });
  return p.Make("Asphalt");
}

std::shared_ptr<Texture2D> DrawPavementTexture() {
  const int n = 128, slab = 64;
  Pixels p(n, n);
  const NoiseField stains(n, 8, 2, 9);
  p.Each([&](int x, int y) {
    int sx = x / slab, sy = y / slab;
    float tone = 0.6f + (Hash(sx, sy, 5) - 0.5f) * 0.06f;
    float grain = (Hash(x, y, 6) - 0.5f) * 0.05f + (stains(x, y) - 0.5f) * 0.06f;
    Color c{tone + grain, tone + grain, tone * 0.97f + grain, 1};
    int lx = x % slab, ly = y % slab;
    // The joint is drawn on the left and bottom of each slab only. The neighbouring slab, or the
    // repeated picture, supplies the joint on the other two sides.
    if (lx < 2 || ly < 2) c = Shade(c, 0.72f);
    return c;
  });
  return p.Make("Pavement");
}

std::shared_ptr<Texture2D> DrawGrassTexture() {
  const int n = 128;
  Pixels p(n, n);
  const NoiseField patches(n, 4, 3, 41), dryness(n, 8, 2, 43);
  p.Each([&](int x, int y) {
    float big = patches(x, y) - 0.5f;
    float blade = Hash(x, y, 42) - 0.5f;
    float dry = dryness(x, y);
    // Dryness raises red alone, which turns the green yellowish, while the single-pixel speckle
    // goes into green alone.
    Color c{0.25f + big * 0.08f + dry * 0.08f, 0.42f + big * 0.1f + blade * 0.08f,
            0.16f + big * 0.04f, 1};
    return c;
  });
  return p.Make("Grass");
}

std::shared_ptr<Texture2D> DrawDirtTexture() {
  const int n = 128;
  Pixels p(n, n);
  const NoiseField patches(n, 4, 3, 51);
  p.Each([&](int x, int y) {
    float big = patches(x, y) - 0.5f;
    float grain = Hash(x, y, 52) - 0.5f;
    // Two full waves across the picture give four crests, at 1/8, 3/8, 5/8 and 7/8 of the width,
    // and the wave meets itself at the sides. The 20th power below narrows them to thin lines: at
    // 0.9 of the crest only about 0.12 of the darkening is left.
    float rut = std::fabs(std::sin((x + 0.5f) / n * 2 * Mathf::PI * 2));
    float k = 1.0f - 0.1f * std::pow(rut, 20.0f);
    return Color{(0.45f + big * 0.1f + grain * 0.06f) * k,
                 (0.36f + big * 0.08f + grain * 0.05f) * k,
                 (0.26f + big * 0.06f + grain * 0.04f) * k, 1};
  });
  return p.Make("Dirt");
}

FacadeGrid FacadeGridOf(FacadeStyle style) {
  switch (style) {
    case FacadeStyle::Glass:
      return {3.6f, 3.0f, 8, 8};
    case FacadeStyle::Office:
      return {3.4f, 3.4f, 8, 8};
    case FacadeStyle::Brick:
      return {3.0f, 3.5f, 8, 8};
    case FacadeStyle::Plaster:
      return {3.2f, 3.2f, 8, 8};
  }
  // Reached only by a value outside the enum.
  return {3, 3, 8, 8};
}

FacadeTextures DrawFacadeTextures(FacadeStyle style, unsigned seed) {
  const FacadeGrid g = FacadeGridOf(style);
  // 32 pixels to a window cell, so 8 bays by 8 floors make a picture 256 pixels square.
  const int cell = 32, w = cell * g.bays, h = cell * g.floors;
  Pixels day(w, h), night(w, h);
  // Only lit panes are written later, so walls, frames and dark windows stay black.
  night.Each([](int, int) { return Color::black(); });
  // Lit windows at night: which, and how bright, picked per window.
  auto lit = [&](int bx, int fy, float share, const Color& warm) {
    // Hashed from the window's place and not the pixel's, so every pixel of a pane gets the same
    // answer. `share` is the part of the windows that are lit, and their brightness lies between
    // 0.55 and 1.
    float r = Hash(bx, fy, seed + 99);
    if (r > share) return Color::black();
    float k = 0.55f + 0.45f * Hash(bx, fy, seed + 100);
    return Shade(warm, k);
  };
  for (int fy = 0; fy < g.floors; ++fy)
    for (int bx = 0; bx < g.bays; ++bx) {
      const int x0 = bx * cell, y0 = fy * cell;
      float tint = (Hash(bx, fy, seed) - 0.5f) * 0.06f;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          const int px = x0 + x, py = y0 + y;
          float grain = (Hash(px, py, seed + 3) - 0.5f) * 0.04f;
          // Sky mirrored in the glass: lighter towards the top of each pane.
          float sky = static_cast<float>(y) / cell;
          Color wall, glass, lamp;
          bool window = false, frame = false;
          switch (style) {
            case FacadeStyle::Glass: {
              wall = Add({0.32f, 0.36f, 0.4f, 1}, grain);
              glass = Add({0.2f + 0.12f * sky, 0.33f + 0.14f * sky, 0.45f + 0.14f * sky, 1},
                          tint + grain * 0.5f);
              // The glass runs to the right and top of its cell. The strips of wall at the left
              // and bottom, 2 and 4 pixels wide, separate it from the next cells.
              window = x >= 2 && y >= 4;
              frame = window && (x == 2 || y == 4 || x == cell - 1);
              lamp = {0.72f, 0.78f, 0.84f, 1};
              break;
            }
            case FacadeStyle::Office: {
              wall = Add({0.72f, 0.69f, 0.63f, 1}, grain + tint * 0.5f);
              glass = Add({0.17f + 0.1f * sky, 0.21f + 0.11f * sky, 0.27f + 0.12f * sky, 1},
                          grain * 0.5f);
              window = x >= 3 && x < cell - 3 && y >= 11 && y < 28;
              frame = window && (x == 3 || x == cell - 4 || y == 11 || y == 27);
              lamp = {1.0f, 0.93f, 0.75f, 1};
              break;
            }
            case FacadeStyle::Brick: {
              // Courses are 4 pixels high with mortar in the lowest row. Upright joints come every
              // 7 pixels and move 3 to the left with each course: at 0 and 7 in the first, at 4
              // and 11 in the second. Picture coordinates are used so that the bond runs on across
              // cells.
              bool mortar = (py % 4 == 0) || ((px + (py / 4) * 3) % 7 == 0);
              wall = mortar ? Add({0.62f, 0.58f, 0.52f, 1}, grain)
                            : Add({0.56f, 0.27f, 0.2f, 1}, grain + tint);
              glass =
                  Add({0.16f + 0.1f * sky, 0.2f + 0.1f * sky, 0.24f + 0.1f * sky, 1}, grain * 0.5f);
              window = x >= 9 && x < 23 && y >= 7 && y < 26;
              // The extra lines at x = 16 and y = 17 are glazing bars that divide the window into
              // four panes.
              frame = window && (x == 9 || x == 22 || y == 7 || y == 25 || x == 16 || y == 17);
              lamp = {1.0f, 0.76f, 0.45f, 1};
              break;
            }
            case FacadeStyle::Plaster: {
              wall = Add({0.9f, 0.88f, 0.83f, 1}, grain + tint * 0.3f);
              glass = Add({0.18f + 0.1f * sky, 0.22f + 0.1f * sky, 0.27f + 0.1f * sky, 1},
                          grain * 0.5f);
              window = x >= 8 && x < 24 && y >= 8 && y < 27;
              frame = window && (x == 8 || x == 23 || y == 8 || y == 26);
              bool shutter = (x >= 4 && x < 8) || (x >= 24 && x < 28);
              // Shutters are painted as wall beside the window, at the window's height, so they
              // stay black in the night picture.
              if (shutter && y >= 8 && y < 27) wall = Add({0.35f, 0.45f, 0.38f, 1}, grain);
              lamp = {1.0f, 0.82f, 0.55f, 1};
              break;
            }
          }
          Color frameColour = style == FacadeStyle::Glass ? Color{0.5f, 0.55f, 0.6f, 1}
                                                          : Color{0.92f, 0.92f, 0.9f, 1};
          // The frame wins over the glass and the glass over the wall. `frame` is set only inside
          // a window.
          day.Set(px, py, frame ? frameColour : (window ? glass : wall));
          if (window && !frame) {
            float share = style == FacadeStyle::Glass ? 0.34f : 0.42f;
            Color l = lit(bx, fy, share, lamp);
            // A little darker towards the pane's edges, as a room lit from its ceiling.
            float fall = 1.0f - 0.25f * (1.0f - sky);
            night.Set(px, py, Shade(l, fall));
          }
        }
    }
  // Indexed by the style's number, so the names must keep the order of the enum, and a new style
  // needs an entry here.
  const char* names[] = {"FacadeGlass", "FacadeOffice", "FacadeBrick", "FacadePlaster"};
  int i = static_cast<int>(style);
  return {day.Make(names[i]), night.Make((std::string(names[i]) + "Night").c_str())};
}

std::shared_ptr<Texture2D> DrawRoofTexture() {
  const int n = 128;
  Pixels p(n, n);
  const NoiseField patches(n, 4, 3, 61);
  p.Each([&](int x, int y) {
    float big = patches(x, y) - 0.5f;
    float grain = Hash(x, y, 62) - 0.5f;
    float g = 0.4f + big * 0.08f + grain * 0.08f;
    return Color{g, g * 0.97f, g * 0.93f, 1};
  });
  return p.Make("Roof");
}

std::shared_ptr<Texture2D> DrawRoofTilesTexture() {
  const int n = 128, row = 16;
  Pixels p(n, n);
  p.Each([&](int x, int y) {
    int r = y / row;
    // Odd rows are shifted by 8 pixels, half a tile, so joints don't line up from one row to the
    // next.
    int col = (x + (r % 2) * 8) / 16;
    float tone = 0.85f + 0.15f * Hash(col, r, 71);
    float inRow = static_cast<float>(y % row) / row;
    // Each row runs from 0.7 at its lower edge to nearly full brightness at its top, and the jump
    // back to dark sets the rows apart.
    float shade = 0.7f + 0.3f * inRow;
    float grain = (Hash(x, y, 72) - 0.5f) * 0.05f;
    Color c{(0.62f + grain) * tone * shade, (0.28f + grain) * tone * shade,
            (0.2f + grain) * tone * shade, 1};
    if ((x + (r % 2) * 8) % 16 == 0) c = Shade(c, 0.7f);
    return c;
  });
  return p.Make("RoofTiles");
}

std::shared_ptr<Texture2D> DrawStoneWallTexture() {
  const int w = 128, h = 64;
  Pixels p(w, h);
  p.Each([&](int x, int y) {
    int course = y / 16;
    // Stones are 32 pixels wide and every second course is shifted by half a stone. In course 1, x
    // = 16 gives (16 + 16) % 32 = 0 and is a joint, while in course 0 it is the middle of a stone.
    int bx = (x + (course % 2) * 16) / 32;
    float tone = 0.8f + 0.2f * Hash(bx, course, 81);
    float grain = (Hash(x, y, 82) - 0.5f) * 0.08f;
    Color c{(0.6f + grain) * tone, (0.57f + grain) * tone, (0.5f + grain) * tone, 1};
    if (y % 16 < 2 || (x + (course % 2) * 16) % 32 < 2) c = {0.4f, 0.38f, 0.35f, 1};
    return c;
  });
  return p.Make("StoneWall");
}

std::shared_ptr<Texture2D> DrawBarrierTexture() {
  const int w = 64, h = 16;
  Pixels p(w, h);
  p.Each([&](int x, int y) {
    // Adding x and y makes the stripes slant at 45 degrees. They repeat every 16 pixels, which
    // divides both 64 and 16, so the picture tiles in both directions.
    bool red = ((x + y) / 8) % 2 == 0;
    return red ? Color{0.85f, 0.12f, 0.1f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
  });
  return p.Make("Barrier");
}

std::shared_ptr<Texture2D> DrawGlowTexture(const Color& colour) {
  const int n = 64;
  Pixels p(n, n);
  p.Each([&](int x, int y) {
    float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
    float r = std::sqrt(dx * dx + dy * dy);
    // The light fades out at the circle that touches the picture's sides, and the corners beyond
    // it are held at 0. Halfway out the smoothed value is 0.5. The fade is in the colour, with
    // alpha kept at 1.
    float k = Mathf::Clamp01(1 - r);
    k = k * k * (3 - 2 * k);
    return Color{colour.r * k, colour.g * k, colour.b * k, 1};
  });
  auto t = p.Make("Glow");
  // Clamping keeps filtering at one edge from picking up pixels of the opposite edge.
  t->setWrapMode(WrapMode::Clamp);
  return t;
}

std::shared_ptr<Texture2D> DrawPlainTexture(const Color& colour, const char* name) {
  Pixels p(4, 4);
  p.Each([&](int, int) { return colour; });
  return p.Make(name);
}

}  // namespace kb::content
