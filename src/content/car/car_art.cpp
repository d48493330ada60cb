/*
 * Builds the cars' materials and their small textures, all from the CarArt constructor. Materials
 * that change after dark are also entered in night_, whose three lists run in parallel: one index
 * ties a material to its day texture and its night texture. Each of them starts with the day
 * texture in its emission map, so a new CarArt is in its daytime state.
 */
#include "content/car/car_art.h"

#include <cmath>
#include <vector>

#include "content/car/rim_painter.h"

namespace kb::content {

namespace {

std::shared_ptr<Material> Lit(const char* name, const Color& c, float gloss) {
  auto m = std::make_shared<Material>("Standard", name);
  m->setColor(c);
  // A gloss of 0 leaves the property unset, so the driver's sleeve and skin keep whatever the
  // material starts with.
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

std::shared_ptr<Material> Glowing(const char* name, const Color& c, const Color& emission) {
  auto m = std::make_shared<Material>("Unlit", name);
  m->setColor(c);
  m->SetColor("_EmissionColor", emission);
  return m;
}

}  // namespace

std::shared_ptr<Texture2D> DrawRimTexture(const Color& metal, const Color& dark) {
  RimStyle style;
  style.metal = metal;
  style.dark = dark;
  return DrawRim(style, "Rim");
}

std::shared_ptr<Texture2D> DrawBeamTexture() {
  const int w = 64, h = 64;
  auto t = std::make_shared<Texture2D>(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampled at pixel centres: u runs across from -0.984 to 0.984, v from 0.008 to 0.992.
      float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h;
      // The beam widens away from the car; brightest a few metres out.
      float spread = 0.35f + 0.65f * v;
      // Falls with the square of the distance from the axis and reaches black at |u| = spread. At
      // v = 0.5 the spread is 0.675, so u = 0.5 gives about 0.45.
      float across = Mathf::Clamp01(1 - std::pow(std::fabs(u) / spread, 2.0f));
      // The second factor ramps up from the car and is full at v = 1/6, where the product peaks at
      // about 0.86 before fading to nothing at the far end.
      float along = std::pow(Mathf::Clamp01(1 - v), 0.8f) * Mathf::Clamp01(v * 6);
      float k = across * along;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = Color::ToByte(k * 0.7f);
      p[1] = Color::ToByte(k * 0.66f);
      p[2] = Color::ToByte(k * 0.56f);
      p[3] = 255;
    }
  t->SetPixels32(px.data());
  t->setName("HeadlightBeam");
  // Clamping keeps filtering at one edge from blending in pixels of the opposite edge.
  t->setWrapMode(WrapMode::Clamp);
  t->Apply();
  return t;
}

CarArt::CarArt() {
  rimTexture = DrawRimTexture({0.78f, 0.8f, 0.83f, 1}, {0.16f, 0.17f, 0.19f, 1});
  playerBody = Lit("PlayerCarBody", Color::rgb8(200, 30, 36), 0.7f);
  playerWheel = Lit("PlayerCarWheel", Color::white(), 0.4f);
  playerWheel->setMainTexture(rimTexture);
  chaseBody = Lit("ChaseCarPaint", Color::rgb8(250, 200, 20), 0.7f);
  chaseWheel = Lit("ChaseCarWheel", Color::white(), 0.4f);
  chaseWheel->setMainTexture(DrawRimTexture({0.2f, 0.2f, 0.22f, 1}, {0.05f, 0.05f, 0.06f, 1}));
  trim = Lit("CarTrim", Color::rgb8(28, 30, 34), 0.2f);
  // Tinted but see-through: from the driver's seat the road shows through the windscreen.
  glass = Lit("CarGlass", Color::rgb8(34, 44, 58, 110), 0.9f);
  glass->setRenderMode(RenderMode::Transparent);
  // Both faces are drawn, so the panes show from inside the cabin as well as from outside.
  glass->setCullMode(CullMode::Off);
  // Lamp lenses lit by the sun, glowing a little by day and brightly at night (the
  // night switch below changes what they give off).
  headlight = Lit("CarHeadlight", Color::rgb8(220, 226, 232), 0.9f);
  taillight = Lit("CarTaillight", Color::rgb8(165, 18, 22), 0.8f);
  interior = Lit("CarInterior", Color::rgb8(44, 42, 40), 0.05f);
  tyre = Lit("CarTyre", Color::rgb8(22, 22, 24), 0.05f);
  chrome = Lit("CarChrome", Color::rgb8(190, 195, 200), 0.9f);
  // Same colour and gloss as the trim, but a separate material, because this one glows at night
  // and the trim does not.
  cabinWheel = Lit("CarCabinWheel", Color::rgb8(28, 30, 34), 0.2f);
  driverSleeve = Lit("DriverSleeve", {0.16f, 0.22f, 0.36f, 1}, 0);
  driverSkin = Lit("DriverSkin", {0.86f, 0.66f, 0.52f, 1}, 0);
  beaconRed = Glowing("BeaconRed", Color::rgb8(120, 0, 0), {1.0f, 0.1f, 0.08f, 1});
  beaconBlue = Glowing("BeaconBlue", Color::rgb8(0, 20, 120), {0.1f, 0.25f, 1.0f, 1});
  arrow = Glowing("CarArrow", Color::rgb8(80, 230, 90), {0.1f, 0.35f, 0.1f, 1});
  // One black texture serves as the day emission of the beam and of the four cabin materials.
  auto dark = std::make_shared<Texture2D>(4, 4, Color::black());
  dark->setName("Unlit");
  headlightBeam = std::make_shared<Material>("Unlit", "HeadlightBeam");
  // With a black base colour only the emission map gives light, and black adds nothing in additive
  // blending, so the beam is invisible by day.
  headlightBeam->setColor(Color::black());
  headlightBeam->setRenderMode(RenderMode::Additive);
  headlightBeam->SetTexture("_EmissionMap", dark);
  // The three lists must grow together; a push missing from one would pair later materials with
  // the wrong textures.
  night_.materials.push_back(headlightBeam);
  night_.day.push_back(dark);
  night_.night.push_back(DrawBeamTexture());
  const struct {
    std::shared_ptr<Material> lamp;
    Color day, night;
  } lamps[] = {{headlight, {0.14f, 0.14f, 0.13f, 1}, {1.0f, 0.96f, 0.84f, 1}},
               {taillight, {0.1f, 0.01f, 0.01f, 1}, {0.95f, 0.07f, 0.05f, 1}}};
  // Each lamp gets two flat 4x4 textures, so switching between day and night is a change of
  // texture and leaves the material's colours alone.
  for (const auto& l : lamps) {
    auto day = std::make_shared<Texture2D>(4, 4, l.day);
    day->setName(l.lamp->name() + "Day");
    auto lit = std::make_shared<Texture2D>(4, 4, l.night);
    lit->setName(l.lamp->name() + "Night");
    l.lamp->SetTexture("_EmissionMap", day);
    night_.materials.push_back(l.lamp);
    night_.day.push_back(day);
    night_.night.push_back(lit);
  }
  // The dashboard's glow at night: each cabin material gives off a share of its own colour.
  for (const auto& [m, share] : {std::pair{interior, 0.9f}, std::pair{cabinWheel, 0.9f},
                                 std::pair{driverSleeve, 0.45f}, std::pair{driverSkin, 0.3f}}) {
    // The colour is read once, here, so a later change of the material's colour does not alter its
    // glow. The interior's red of 44/255 (0.173) at a share of 0.9 gives 0.155.
    const Color c = m->color();
    auto glow = std::make_shared<Texture2D>(4, 4, Color{c.r * share, c.g * share, c.b * share, 1});
    glow->setName(m->name() + "Glow");
    m->SetTexture("_EmissionMap", dark);
    night_.materials.push_back(m);
    night_.day.push_back(dark);
    night_.night.push_back(glow);
  }
}

}  // namespace kb::content
