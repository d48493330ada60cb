/*
 * Draws the UI pictures from shape functions and packs them into one shared texture, handing each
 * out as a sprite that covers its own rectangle. A table maps each name to a size, a slicing
 * border and a drawing function. Draw() paints on a separate canvas, finds room on the current
 * shelf and copies the pixels across; its callers store the sprite and upload the texture. Get()
 * does this for one name at a time, while Build() draws what is left, uploads once and gives up
 * the pixels in memory, so no drawing can follow it.
 */
#include "content/sprites/sprite_bank.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/sprites/sprite_canvas.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "platform/runtime/log.h"

namespace kb {

namespace {

// Every sprite packs into 1024x454 pixels; a shorter texture would be all of them too.
constexpr int kAtlasWidth = 1024, kAtlasHeight = 512;
// Clear pixels kept on each side of a picture, so that smooth sampling at its edge does not pick
// up a neighbour. A 64-pixel picture takes 68.
constexpr int kPad = 2;
using S = SpriteCanvas;
const Color kWhite = Color::white();

// One entry of the table: the canvas size in pixels, the border for slicing (empty for pictures
// that are not sliced) and the function that paints the canvas.
struct Drawing {
  int width, height;
  SpriteBorder border;
  std::function<void(SpriteCanvas&)> draw;
};

// A panel: a filled rounded box reaching the picture's edges.
void RoundedPanel(SpriteCanvas& c, float radius) {
  Vector2 mid{c.width() * 0.5f, c.height() * 0.5f};
  c.Fill(S::RoundedBox(mid, mid, radius), kWhite);
}

// Sizes come from the width alone, so the canvas must be square. On the 256-pixel wheel with a rim
// of 30 the radius is 126 and the left spoke ends at x = 17, in the middle of the rim.
void Wheel(SpriteCanvas& c, float rimWidth) {
  float s = static_cast<float>(c.width());
  Vector2 m{s / 2, s / 2};
  float r = s / 2 - 2;
  auto rim = S::Outline(S::Circle(m, r), rimWidth);
  float spoke = rimWidth * 0.45f;
  auto spokes = S::Union(S::Capsule(m, {m.x - r + rimWidth * 0.5f, m.y}, spoke),
                         S::Capsule(m, {m.x + r - rimWidth * 0.5f, m.y}, spoke));
  // The third spoke points down, because y grows upwards on the canvas.
  spokes = S::Union(spokes, S::Capsule(m, {m.x, m.y - r + rimWidth * 0.5f}, spoke));
  auto hub = S::Circle(m, r * 0.26f);
  c.Fill(S::Union(S::Union(rim, spokes), hub), kWhite);
  // A mark at the top shows how far the wheel is turned.
  c.Fill(S::Capsule({m.x, m.y + r - rimWidth * 0.8f}, {m.x, m.y + r - rimWidth * 0.2f},
                    rimWidth * 0.2f),
         Color::rgb8(255, 183, 3));
}

void Arrow(SpriteCanvas& c, bool right) {
  float s = static_cast<float>(c.width());
  // Pointing right; mirrored for left.
  std::vector<Vector2> tri = {
      {s * 0.25f, s * 0.15f}, {s * 0.85f, s * 0.5f}, {s * 0.25f, s * 0.85f}};
  if (!right) {
    // Mirroring reverses the order of the corners round the triangle, and the swap turns it back.
    // On a 128-pixel canvas the tip moves from x = 108.8 to 19.2.
    for (auto& p : tri) p.x = s - p.x;
    std::swap(tri[0], tri[2]);
  }
  // A shape gives the distance to its edge, negative inside, so taking 6 off moves the edge out by
  // 6 pixels and rounds the corners.
  auto shape = S::Polygon(tri);
  // Rounded tips: grow the triangle a little and soften.
  c.Fill([shape](Vector2 p) { return shape(p) - 6; }, kWhite);
}

void Pedal(SpriteCanvas& c, int grooves) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  Vector2 m{w / 2, h / 2};
  c.Fill(S::RoundedBox(m, {w / 2 - 2, h / 2 - 2}, w * 0.18f), Color(0.92f, 0.92f, 0.95f));
  c.Fill(S::Outline(S::RoundedBox(m, {w / 2 - 2, h / 2 - 2}, w * 0.18f), 5),
         Color(0.55f, 0.57f, 0.62f));
  for (int i = 0; i < grooves; ++i) {
    // Dividing by one more than the number of grooves leaves equal gaps, also at both ends: three
    // grooves on 128 pixels sit at 32, 64 and 96.
    float y = h * (i + 1) / (grooves + 1.0f);
    c.Fill(S::Capsule({w * 0.25f, y}, {w * 0.75f, y}, 4), Color(0.55f, 0.57f, 0.62f));
  }
}

void Frame(SpriteCanvas& c) {
  Vector2 m{32, 32};
  auto box = S::RoundedBox(m, m, 22);
  // The faint fill goes first so that the solid rim covers its outer part.
  c.Fill(box, Color(1, 1, 1, 0.25f));
  c.Fill(S::Outline(box, 7), kWhite);
}

void ButtonFace(SpriteCanvas& c) {
  Vector2 m{32, 32};
  // Lighter towards the top.
  c.Fill(S::RoundedBox(m, m, 20), [](Vector2 p) {
    // Brightness runs from 0.78 at the bottom to 1 at the top of the 64 pixels.
    float v = 0.78f + 0.22f * (p.y / 64);
    return Color(v, v, v, 1);
  });
  c.Fill(S::Outline(S::RoundedBox(m, m, 20), 3), Color(1, 1, 1, 0.6f));
}

void IconButtons(SpriteCanvas& c) {
  auto left = S::Polygon({{12, 64}, {56, 26}, {56, 102}});
  auto right = S::Polygon({{116, 64}, {72, 102}, {72, 26}});
  // The smaller of two distances joins the shapes, and taking off 4 grows both triangles together.
  c.Fill([=](Vector2 p) { return std::fmin(left(p), right(p)) - 4; }, kWhite);
}

void IconTilt(SpriteCanvas& c) {
  Vector2 m{64, 58};
  // A phone held sideways, tipped to one side.
  auto phone = S::Rotated(S::RoundedBox(m, {44, 24}, 8), m, 18);
  c.Fill(S::Outline(phone, 7), kWhite);
  // The screen turns about the same point and by the same angle as the phone, which keeps it
  // square inside the outline.
  c.Fill(S::Rotated(S::RoundedBox(m, {30, 14}, 3), m, 18), Color(1, 1, 1, 0.45f));
  // A curved double arrow over it.
  auto arc = S::Intersect(S::Outline(S::Circle({64, 30}, 86), 6),
                          S::Polygon({{14, 100}, {114, 100}, {114, 127}, {14, 127}}));
  // The circle of radius 86 round (64, 30) crosses y = 100 about 50 pixels to either side, at x =
  // 14 and 114, just where the clipping box begins. The two triangles that follow cover those cut
  // ends as arrowheads.
  c.Fill(arc, kWhite);
  c.Fill(S::Polygon({{100, 96}, {124, 104}, {104, 120}}), kWhite);
  c.Fill(S::Polygon({{28, 96}, {24, 120}, {4, 104}}), kWhite);
}

void Lock(SpriteCanvas& c) {
  auto shackle = S::Intersect(S::Outline(S::Circle({64, 78}, 32), 12),
                              S::Polygon({{20, 78}, {108, 78}, {108, 120}, {20, 120}}));
  // The legs stand 26 pixels either side of the centre, in the middle of the shackle's 12-pixel
  // band inside radius 32. They reach down to y = 54, below the body's top at 74, so the body
  // drawn next hides their ends.
  auto legs = S::Union(S::Capsule({38, 60}, {38, 78}, 6), S::Capsule({90, 60}, {90, 78}, 6));
  c.Fill(S::Union(shackle, legs), Color(0.82f, 0.84f, 0.88f));
  c.Fill(S::RoundedBox({64, 40}, {46, 34}, 10), [](Vector2 p) {
    float v = 0.85f + 0.15f * (p.y / 74);
    return Color(v, 0.76f * v, 0.15f * v, 1);
  });
  // The keyhole is cut last; a body filled after it would close it again.
  c.Cut(S::Union(S::Circle({64, 46}, 9), S::Capsule({64, 46}, {64, 24}, 4)));
}

void Coin(SpriteCanvas& c) {
  Vector2 m{64, 64};
  const Color stamp = Color::rgb8(214, 150, 30);
  // The layers go from the back forwards: the face of radius 52 leaves 8 pixels of this darker
  // disc showing as the rim.
  c.Fill(S::Circle(m, 60), Color::rgb8(196, 128, 18));
  c.Fill(S::Circle(m, 52), [](Vector2 p) {
    float t = (p.y + p.x) / 256;
    return Color(1.0f, 0.72f + 0.16f * t, 0.16f + 0.2f * t, 1);
  });
  c.Fill(S::Outline(S::Circle(m, 42), 4), stamp);
  // A five-pointed star: not convex, so five tip triangles round a middle disc.
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // Corners come every 36 degrees from the top, with the points at radius 30 and the notches
    // between them at 12.
    float a = (90 + i * 36) * Mathf::Deg2Rad;
    float r = i % 2 == 0 ? 30.0f : 12.0f;
    star.push_back({m.x + std::cos(a) * r, m.y + std::sin(a) * r});
  }
  // Each triangle joins a point to the notches on either side. Adding 9 modulo 10 steps back by
  // one without going negative: point 0 uses notches 9 and 1.
  for (int i = 0; i < 10; i += 2)
    c.Fill(S::Polygon({star[i], star[(i + 9) % 10], star[(i + 1) % 10]}), stamp);
  // Slightly larger than the notch radius of 12, so it fills the middle and overlaps the bases of
  // the triangles.
  c.Fill(S::Circle(m, 12.5f), stamp);
}

void Ring(SpriteCanvas& c) {
  c.Fill(S::Outline(S::Circle({64, 64}, 62), 16), kWhite);
}

void Handbrake(SpriteCanvas& c) {
  c.Fill(S::Outline(S::Circle({64, 64}, 60), 8), kWhite);
  // The letter P: a stem and a bowl.
  c.Fill(S::Capsule({48, 32}, {48, 96}, 6), kWhite);
  // Only the right half of the ring is kept, from x = 62 on, to make the curve of the bowl.
  c.Fill(S::Intersect(S::Outline(S::Circle({62, 77}, 21), 11),
                      S::Polygon({{62, 40}, {100, 40}, {100, 110}, {62, 110}})),
         kWhite);
  // The two bars join the stem to the bowl. They lie at 77 ± 15.5, the middle of the ring's
  // 11-pixel band inside radius 21, and are as thick as that band.
  c.Fill(S::Capsule({48, 92.5f}, {62, 92.5f}, 5.5f), kWhite);
  c.Fill(S::Capsule({48, 61.5f}, {62, 61.5f}, 5.5f), kWhite);
}

// A map marker: the shape in white over the same shape grown by a dark edge.
void Marker(SpriteCanvas& c, const S::Shape& shape) {
  // The dark shape is drawn first and reaches 5 pixels further, so a marker needs that much room
  // around it: the circle of radius 22 grows to 27 of the 32 available.
  c.Fill([shape](Vector2 p) { return shape(p) - 5; }, Color(0.05f, 0.06f, 0.1f, 0.9f));
  c.Fill(shape, kWhite);
}

// A name needs an entry here as well as in Names(). The order of this map has no effect on the
// packing, which follows the order in which sprites are drawn.
std::map<std::string, Drawing> Drawings() {
  // The 24-pixel border is wider than the corner radii of 20 and 22 used with it, so the round
  // corners stay out of the stretched middle, 16 pixels across.
  const SpriteBorder sliced{24, 24, 24, 24};
  return {
      {SpriteBank::kPanel, {64, 64, sliced, [](SpriteCanvas& c) { RoundedPanel(c, 22); }}},
      {SpriteBank::kFrame, {64, 64, sliced, Frame}},
      {SpriteBank::kButton, {64, 64, sliced, ButtonFace}},
      {SpriteBank::kIconButtons, {128, 128, {}, IconButtons}},
      {SpriteBank::kIconWheel, {128, 128, {}, [](SpriteCanvas& c) { Wheel(c, 16); }}},
      {SpriteBank::kIconTilt, {128, 128, {}, IconTilt}},
      {SpriteBank::kLock, {128, 128, {}, Lock}},
      {SpriteBank::kCoin, {128, 128, {}, Coin}},
      {SpriteBank::kRing, {128, 128, {}, Ring}},
      {SpriteBank::kArrowLeft, {128, 128, {}, [](SpriteCanvas& c) { Arrow(c, false); }}},
      {SpriteBank::kArrowRight, {128, 128, {}, [](SpriteCanvas& c) { Arrow(c, true); }}},
      {SpriteBank::kGasPedal, {96, 160, {}, [](SpriteCanvas& c) { Pedal(c, 5); }}},
      {SpriteBank::kBrakePedal, {128, 128, {}, [](SpriteCanvas& c) { Pedal(c, 3); }}},
      {SpriteBank::kHandbrake, {128, 128, {}, Handbrake}},
      {SpriteBank::kSteeringWheel, {256, 256, {}, [](SpriteCanvas& c) { Wheel(c, 30); }}},
      {SpriteBank::kMapCircle,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          Marker(c, S::Circle({32, 32}, 22));
        }}},
      {SpriteBank::kMapSquare,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          Marker(c, S::RoundedBox({32, 32}, {19, 19}, 3));
        }}},
      {SpriteBank::kMapTriangle,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          Marker(c, S::Polygon({{32, 56}, {8, 12}, {56, 12}}));
        }}},
      {SpriteBank::kMapCross,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          // The arms end 8 pixels beyond (14, 14) and its fellows; with the dark edge of 5 that
          // leaves 1 pixel to the picture's side.
          Marker(c, S::Union(S::Capsule({14, 14}, {50, 50}, 8), S::Capsule({14, 50}, {50, 14}, 8)));
        }}},
      {SpriteBank::kMapDiamond,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          Marker(c, S::Polygon({{32, 58}, {56, 32}, {32, 6}, {8, 32}}));
        }}},
      {SpriteBank::kMapRing,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          // The hole has a radius of 13, and the dark edge takes 5 of it, so the middle stays
          // clear.
          Marker(c, S::Outline(S::Circle({32, 32}, 20), 7));
        }}},
      {SpriteBank::kMapTarget,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          // The gap between ring and dot is 8 pixels, less than the two dark edges of 5 together,
          // so it is dark all the way across.
          Marker(c, S::Union(S::Outline(S::Circle({32, 32}, 21), 5), S::Circle({32, 32}, 8)));
        }}},
      {SpriteBank::kMapArrow,
       {64,
        64,
        {},
        [](SpriteCanvas& c) {
          // The arrow has a notch at its tail and is not convex, so it is built from two triangles
          // that share the line from (32, 60) to (32, 22).
          Marker(c, S::Union(S::Polygon({{32, 60}, {10, 10}, {32, 22}}),
                             S::Polygon({{32, 60}, {32, 22}, {54, 10}})));
        }}},
      {SpriteBank::kMapDot,
       {32,
        32,
        {},
        [](SpriteCanvas& c) {
          // Filled directly rather than through Marker(), so the dot has no dark edge.
          c.Fill(S::Circle({16, 16}, 12), kWhite);
        }}},
  };
}

}  // namespace

SpriteBank::SpriteBank() {
  texture_ = std::make_shared<Texture2D>(kAtlasWidth, kAtlasHeight, Color::clear());
  texture_->setName("UI sprites");
  // Smaller mipmap levels would blend pictures that lie close together in the texture.
  texture_->setMipmaps(false);
  texture_->setWrapMode(WrapMode::Clamp);
}

SpriteBank::~SpriteBank() = default;

const std::vector<std::string>& SpriteBank::Names() {
  // Build() draws in this order, so on a fresh bank it also decides where each picture lies.
  static const std::vector<std::string> names = {
      kPanel,      kFrame,      kButton,        kIconButtons, kIconWheel,  kIconTilt,
      kLock,       kCoin,       kRing,          kArrowLeft,   kArrowRight, kGasPedal,
      kBrakePedal, kHandbrake,  kSteeringWheel, kMapCircle,   kMapSquare,  kMapTriangle,
      kMapCross,   kMapDiamond, kMapRing,       kMapTarget,   kMapArrow,   kMapDot};
  return names;
}

void SpriteBank::Build() {
  // Sprites that Get() has already drawn are kept, so pointers handed out earlier still match the
  // bank's own.
  for (const std::string& n : Names())
    if (!sprites_.count(n)) sprites_[n] = Draw(n);
  // Every sprite is drawn: nothing reads or adds to the pixels again, so the GPU's copy
  // is the only one kept.
  texture_->Apply(true);
}

std::shared_ptr<Sprite> SpriteBank::Get(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  std::shared_ptr<Sprite> s = Draw(name);
  if (!s) {
    // Nothing is stored for an unknown name, so asking again logs the error again.
    std::string all;
    for (auto& n : Names()) all += (all.empty() ? "" : ", ") + n;
    log::Error("no UI sprite named '" + name + "' (there are: " + all + ")");
    return nullptr;
  }
  // Draw() changes only the pixels in memory; this sends them to the GPU and, unlike the call in
  // Build(), keeps them for later sprites.
  texture_->Apply();
  return sprites_[name] = s;
}

// Paints one picture and packs it, without storing or uploading it. An unknown name returns before
// the texture or the pen is touched.
std::shared_ptr<Sprite> SpriteBank::Draw(const std::string& name) {
  static const std::map<std::string, Drawing> drawings = Drawings();
  auto it = drawings.find(name);
  if (it == drawings.end()) return nullptr;
  const Drawing& d = it->second;
  SpriteCanvas canvas(d.width, d.height);
  d.draw(canvas);
  // Shelf packing into the shared texture (all sprites together fit comfortably).
  if (penX_ + d.width + kPad > kAtlasWidth) {
    // Starts a new shelf above the tallest picture of the last one. In a fresh Build(), three
    // pictures of 64 and six of 128 bring penX_ to 3·68 + 6·132 = 996; the next needs 996 + 2 +
    // 128 = 1126, so it starts at penY_ = 132.
    penX_ = 0;
    penY_ += shelf_;
    shelf_ = 0;
  }
  int x0 = penX_ + kPad, y0 = penY_ + kPad;
  // Checked before any pixel is written, so a picture that does not fit leaves the others intact.
  if (y0 + d.height > kAtlasHeight) {
    log::Error("the UI sprite texture is full; '" + name + "' is left out");
    return nullptr;
  }
  auto& px = texture_->mutablePixels();
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      Color c = canvas.at(x, y);
      // Four bytes per pixel, rows in the canvas's own order. The first picture starts at (2, 2),
      // which is byte (2·1024 + 2)·4 = 8200.
      uint8_t* p = &px[(static_cast<size_t>(y0 + y) * kAtlasWidth + x0 + x) * 4];
      p[0] = Color::ToByte(c.r);
      p[1] = Color::ToByte(c.g);
      p[2] = Color::ToByte(c.b);
      p[3] = Color::ToByte(c.a);
    }
  penX_ += d.width + 2 * kPad;
  // The shelf is as high as its tallest picture so far, padding included: a 256-pixel wheel makes
  // it 260.
  shelf_ = std::max(shelf_, d.height + 2 * kPad);
  // The rectangle leaves out the padding, so the sprite shows just the drawn canvas.
  SpriteRect rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(d.width),
                  static_cast<float>(d.height)};
  return Sprite::Create(texture_, rect, d.border, name);
}

DrivingControls::Look SpriteBank::ControlsLook() {
  // Each picture goes through Get(), so this works before Build() too, drawing those not made yet.
  DrivingControls::Look look;
  look.left = Get(kArrowLeft);
  look.right = Get(kArrowRight);
  look.gas = Get(kGasPedal);
  look.brake = Get(kBrakePedal);
  look.handbrake = Get(kHandbrake);
  look.wheel = Get(kSteeringWheel);
  return look;
}

}  // namespace kb
