/*
 * Builds box figures as ready meshes, so that animating a walker is only a lookup. The constructor
 * makes one outfit per shirt colour and calls BuildFigure for its standing mesh and for each step
 * of the walk cycle. Pose then picks a stored mesh by figure and phase, and CityPedestrianModels
 * shares a single set among its callers.
 */
#include "content/pedestrians/pedestrian_models.h"

#include <cmath>
#include <string>

#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

/// Degrees the legs and the arms swing either way at a walk.
constexpr float kLegSwing = 26.0f, kArmSwing = 20.0f;

std::shared_ptr<Mesh> BuildFigure(const PedestrianOutfit& o, float legAngle, float bob,
                                  const std::string& name) {
  MeshBuilder b(1);
  const float hip = 0.86f + bob;
  const Color shoes{0.1f, 0.09f, 0.08f, 1};
  // A leg and its shoe hang from the hip, turned about the hip's axis.
  for (float side : {-1.0f, 1.0f}) {
    // The side's sign sends the legs opposite ways: an angle of 26 turns one by 26 degrees and the
    // other by -26.
    const Quaternion turn = Quaternion::Euler(legAngle * side, 0, 0);
    const Vector3 top{0.1f * side, hip, 0};
    b.SetColor(o.trousers);
    // A box turns about its own centre, so the offset from the hip is turned as well; without that
    // the leg's top would leave the hip.
    b.Box(0, Placement(top + turn * Vector3(0, -0.42f, 0), turn), {0.15f, 0.84f, 0.17f});
    b.SetColor(shoes);
    b.Box(0, Placement(top + turn * Vector3(0, -0.83f, 0.04f), turn), {0.15f, 0.08f, 0.26f});
  }
  // Body, arms swinging against the legs, head and hair.
  b.SetColor(o.shirt);
  b.Box(0, Placement({0, hip + 0.3f, 0}), {0.4f, 0.6f, 0.23f});
  for (float side : {-1.0f, 1.0f}) {
    // The minus sign sets each arm against the leg on its side, and the ratio scales 26 degrees of
    // leg to 20 of arm.
    const Quaternion turn = Quaternion::Euler(-legAngle * side * (kArmSwing / kLegSwing), 0, 0);
    const Vector3 shoulder{0.26f * side, hip + 0.56f, 0};
    b.SetColor(o.shirt);
    b.Box(0, Placement(shoulder + turn * Vector3(0, -0.27f, 0), turn), {0.1f, 0.56f, 0.12f});
    b.SetColor(o.skin);
    b.Box(0, Placement(shoulder + turn * Vector3(0, -0.6f, 0), turn), {0.09f, 0.11f, 0.1f});
  }
  b.SetColor(o.skin);
  b.Box(0, Placement({0, hip + 0.62f, 0}), {0.1f, 0.06f, 0.1f});
  b.Box(0, Placement({0, hip + 0.77f, 0.01f}), {0.2f, 0.24f, 0.22f});
  b.SetColor(o.hair);
  b.Box(0, Placement({0, hip + 0.9f, -0.01f}), {0.22f, 0.06f, 0.24f});
  b.Box(0, Placement({0, hip + 0.8f, -0.1f}), {0.22f, 0.18f, 0.05f});
  return b.Build(name);
}

}  // namespace

PedestrianModels::PedestrianModels() {
  const Color shirts[] = {
      Color::rgb8(190, 40, 40),   Color::rgb8(40, 90, 170),   Color::rgb8(60, 140, 80),
      Color::rgb8(230, 190, 50),  Color::rgb8(235, 235, 230), Color::rgb8(230, 120, 40),
      Color::rgb8(120, 60, 140),  Color::rgb8(40, 150, 150),  Color::rgb8(70, 70, 76),
      Color::rgb8(200, 110, 140),
  };
  const Color trousers[] = {Color::rgb8(40, 55, 95), Color::rgb8(30, 30, 34),
                            Color::rgb8(110, 110, 116), Color::rgb8(160, 140, 100)};
  const Color skins[] = {Color::rgb8(240, 200, 170), Color::rgb8(200, 150, 110),
                         Color::rgb8(140, 95, 65), Color::rgb8(95, 65, 45)};
  const Color hairs[] = {Color::rgb8(25, 20, 18), Color::rgb8(90, 60, 35),
                         Color::rgb8(210, 180, 110), Color::rgb8(150, 150, 150)};
  const int outfits = static_cast<int>(std::size(shirts));
  for (int i = 0; i < outfits; ++i) {
    Figure f;
    // The remainders must match the lengths of the colour arrays. Outfit 1 gets trousers 1, skin 0
    // and hair 3; outfits 0 and 4 differ only in the shirt.
    f.outfit = {shirts[i], trousers[i % 4], skins[(i * 3 + 1) % 4], hairs[(i * 5 + 2) % 4]};
    const std::string name = "Pedestrian" + std::to_string(i);
    f.standing = BuildFigure(f.outfit, 0, 0, name + "Standing");
    for (int p = 0; p < kPoses; ++p) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(p) / kPoses;
      // Highest when the legs pass each other, lowest at the longest step.
      const float bob = 0.025f * (std::fabs(std::cos(a)) - 1.0f);
      f.walking.push_back(
          BuildFigure(f.outfit, kLegSwing * std::sin(a), bob, name + "Walk" + std::to_string(p)));
    }
    figures.push_back(std::move(f));
  }
}

const std::shared_ptr<Mesh>& PedestrianModels::Pose(int figure, float phase) const {
  const Figure& f = figures[static_cast<size_t>(figure) % figures.size()];
  // Floor rounds down, so negative phases wrap too: -0.25 becomes 0.75, which is pose 9.
  float cycles = phase - std::floor(phase);
  int i = static_cast<int>(cycles * kPoses);
  // A tiny negative phase can round up to exactly 1 and give index 12; pose 0 is the same point of
  // the cycle.
  if (i < 0 || i >= kPoses) i = 0;
  return f.walking[i];
}

std::shared_ptr<const PedestrianModels> CityPedestrianModels() {
  static std::shared_ptr<const PedestrianModels> models = std::make_shared<PedestrianModels>();
  return models;
}

}  // namespace kb::content
