/*
 * Draws the city's textures, wraps them in materials and files each under its CityMaterial value.
 * The constructor does this work once; materials that change after dark are also entered in
 * night_, with a day and a night emission texture at the same index. SetNight passes the choice on
 * to that list, and because the pieces share these material objects, no mesh has to change.
 */
#include "content/world/city_art.h"

#include "content/world/city_textures.h"

namespace kb::content {

namespace {

// A null texture leaves the plain colour, and a gloss of 0 leaves the shader's own default in
// place instead of setting it to zero.
std::shared_ptr<Material> Make(const char* name, const Color& colour,
                               std::shared_ptr<Texture> texture = nullptr, float gloss = 0) {
  auto m = std::make_shared<Material>("Standard", name);
  m->setColor(colour);
  if (texture) m->setMainTexture(std::move(texture));
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

}  // namespace

CityArt::CityArt() {
  auto set = [this](CityMaterial m, std::shared_ptr<Material> mat) {
    materials_[static_cast<size_t>(m)] = std::move(mat);
  };
  // These three textures each serve two materials that differ only in tint, so they are drawn once
  // and shared.
  auto asphalt = DrawAsphaltTexture();
  auto grass = DrawGrassTexture();
  auto pavement = DrawPavementTexture();
  set(CityMaterial::Road, Make("Road", Color::white(), DrawRoadTexture(), 0.05f));
  set(CityMaterial::Asphalt, Make("Asphalt", Color::white(), asphalt, 0.05f));
  set(CityMaterial::CarPark, Make("CarPark", {0.88f, 0.88f, 0.92f, 1}, asphalt, 0.05f));
  set(CityMaterial::RoadPaint, Make("RoadPaint", {0.9f, 0.9f, 0.86f, 1}));
  set(CityMaterial::Pavement, Make("Pavement", Color::white(), pavement));
  set(CityMaterial::Kerb, Make("Kerb", {1.15f, 1.15f, 1.12f, 1}, pavement));
  set(CityMaterial::Grass, Make("Grass", Color::white(), grass));
  set(CityMaterial::Lawn, Make("Lawn", {1.08f, 1.15f, 1.0f, 1}, grass));
  set(CityMaterial::Dirt, Make("Dirt", Color::white(), DrawDirtTexture()));

  const struct {
    CityMaterial slot;
    const char* name;
    FacadeStyle style;
    float gloss;
  } facades[] = {
      {CityMaterial::BuildingGlass, "BuildingGlass", FacadeStyle::Glass, 0.6f},
      {CityMaterial::BuildingOffice, "BuildingOffice", FacadeStyle::Office, 0.15f},
      {CityMaterial::BuildingBrick, "BuildingBrick", FacadeStyle::Brick, 0.0f},
      {CityMaterial::BuildingPlaster, "BuildingPlaster", FacadeStyle::Plaster, 0.0f},
  };
  // A black emission map adds no light. This one texture is the day state of each night-switched
  // material.
  auto dark = DrawPlainTexture(Color::black(), "Unlit");
  unsigned seed = 1;
  for (const auto& f : facades) {
    // Each style gets its own seed, 1 to 4 in table order, so reordering the rows changes the
    // drawn fronts.
    FacadeTextures t = DrawFacadeTextures(f.style, seed++);
    auto m = Make(f.name, Color::white(), t.day, f.gloss);
    m->SetTexture("_EmissionMap", dark);
    // The three lists are matched by index, so they must grow together, one entry each per
    // material.
    night_.materials.push_back(m);
    night_.day.push_back(dark);
    night_.night.push_back(t.night);
    set(f.slot, m);
  }
  set(CityMaterial::Roof, Make("Roof", Color::white(), DrawRoofTexture()));
  set(CityMaterial::RoofTiles, Make("RoofTiles", Color::white(), DrawRoofTilesTexture()));
  set(CityMaterial::TreeBark, Make("TreeBark", Color::rgb8(96, 70, 48)));
  set(CityMaterial::TreeLeaves, Make("TreeLeaves", Color::rgb8(86, 140, 60)));
  set(CityMaterial::Pole, Make("PolePaint", Color::rgb8(62, 66, 72), nullptr, 0.3f));

  auto lampHead = Make("LampHead", Color::rgb8(230, 226, 210));
  lampHead->SetTexture("_EmissionMap", dark);
  night_.materials.push_back(lampHead);
  night_.day.push_back(dark);
  night_.night.push_back(DrawPlainTexture({1.0f, 0.86f, 0.62f, 1}, "LampLight"));
  set(CityMaterial::LampHead, lampHead);

  // Light on the road under each lamp: added on top of what is there, black by day.
  auto glow = std::make_shared<Material>("Unlit", "LampGlow");
  // The base stays black so that the glow comes only from the emission map; by day that is black
  // too, and adding it changes nothing on the road.
  glow->setColor(Color::black());
  glow->setRenderMode(RenderMode::Additive);
  glow->SetTexture("_EmissionMap", dark);
  night_.materials.push_back(glow);
  night_.day.push_back(dark);
  night_.night.push_back(DrawGlowTexture({0.5f, 0.4f, 0.26f, 1}));
  set(CityMaterial::LampGlow, glow);

  set(CityMaterial::Water, Make("Water", Color::rgb8(52, 96, 128), nullptr, 0.9f));
  set(CityMaterial::Mud, Make("Mud", Color::rgb8(78, 58, 40), nullptr, 0.5f));
  set(CityMaterial::StoneWall, Make("StoneWall", Color::white(), DrawStoneWallTexture()));
  set(CityMaterial::Barrier, Make("Barrier", Color::white(), DrawBarrierTexture()));
  set(CityMaterial::ParkedCarPaint, Make("ParkedCarPaint", Color::white(), nullptr, 0.5f));
  set(CityMaterial::ParkedCarGlass, Make("ParkedCarGlass", Color::rgb8(30, 38, 48), nullptr, 0.8f));
  set(CityMaterial::Tyre, Make("Tyre", Color::rgb8(24, 24, 26)));
  set(CityMaterial::Steel, Make("Steel", Color::rgb8(120, 128, 136), nullptr, 0.3f));
  set(CityMaterial::CraneYellow, Make("CraneYellow", Color::rgb8(235, 180, 30), nullptr, 0.2f));
}

// Searches in enum order and returns the first match. Slots without a material are skipped, and
// names are compared exactly, so "PolePaint" finds the Pole slot but "Pole" finds nothing.
std::shared_ptr<Material> CityArt::Find(const std::string& name) const {
  for (const auto& m : materials_)
    if (m && m->name() == name) return m;
  return nullptr;
}

void CityArt::SetNight(bool night) {
  night_.Apply(night);
}

}  // namespace kb::content
