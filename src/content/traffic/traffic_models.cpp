#include "content/traffic/traffic_models.h"

#include <algorithm>

#include "content/car/car_body_builder.h"
#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

CarShape ShapeOf(TrafficKind k) {
  switch (k) {
    case TrafficKind::Hatchback:
      return HatchbackShape();
    case TrafficKind::Saloon:
      return TrafficSaloonShape();
    case TrafficKind::Van:
      return VanShape();
  }
  return TrafficSaloonShape();
}

std::shared_ptr<Mesh> Wheel(float radius, const std::string& name) {
  MeshBuilder b(1);
  const float width = 0.2f;
  b.SetColor({0.07f, 0.07f, 0.08f, 1});
  b.Wheel(0, 0, Placement(), radius, width, 10);
  // A pale hub a little proud of each face.
  b.SetColor({0.62f, 0.64f, 0.67f, 1});
  b.Wheel(0, 0, Placement(), radius * 0.6f, width + 0.02f, 10);
  // Dark spokes across the hub on both faces, so that a rolling wheel is seen to turn.
  b.SetColor({0.2f, 0.21f, 0.23f, 1});
  for (float a : {0.0f, 60.0f, 120.0f})
    b.Box(0, Placement({}, Quaternion::Euler(a, 0, 0)), {width + 0.04f, radius * 1.1f, 0.05f});
  return b.Build(name);
}

TrafficModel Build(TrafficKind kind, const Color& paint) {
  const CarShape s = ShapeOf(kind);
  MeshBuilder body(1), trim(1), glass(1), lamps(1);
  CarBodyTargets t;
  t[CarPart::Paint] = {&body, 0, paint};
  t[CarPart::Trim] = {&trim, 0, {0.1f, 0.1f, 0.11f, 1}};
  t[CarPart::Glass] = {&glass, 0, Color::white()};
  // Headlamps and tail lamps in the lamps' own colours (vertex colours).
  t[CarPart::Headlamp] = {&lamps, 0, {1, 0.97f, 0.85f, 1}};
  t[CarPart::Taillamp] = {&lamps, 0, {0.9f, 0.08f, 0.06f, 1}};
  t[CarPart::Mirror] = t[CarPart::Trim];
  t[CarPart::MirrorGlass] = {&trim, 0, {0.55f, 0.58f, 0.62f, 1}};
  BuildCarBody(s, t);
  TrafficModel m;
  m.kind = kind;
  m.paint = paint;
  const std::string name = std::string("Traffic") + TrafficKindName(kind);
  m.body = body.Build(name + "Body");
  m.trim = trim.Build(name + "Trim");
  m.glass = glass.Build(name + "Glass");
  m.lamps = lamps.Build(name + "Lamps");
  m.wheel = Wheel(s.wheelY, name + "Wheel");
  for (float z : {s.frontAxle, s.rearAxle})
    for (float x : {-s.track, s.track}) m.wheels.push_back({x, s.wheelY, z});
  float halfWidth = 0, height = s.belt;
  for (const CarShape::Point& p : s.halfWidth) halfWidth = std::max(halfWidth, p.value);
  for (const CarShape::Cabin& c : s.cabin) height = std::max(height, c.top);
  // From bumper to bumper (they stand a few centimetres proud of the body).
  m.size = {2 * halfWidth + 0.14f, height, s.front - s.rear + 0.18f};
  return m;
}

}  // namespace

const char* TrafficKindName(TrafficKind k) {
  switch (k) {
    case TrafficKind::Hatchback:
      return "Hatchback";
    case TrafficKind::Saloon:
      return "Saloon";
    case TrafficKind::Van:
      return "Van";
  }
  return "Car";
}

TrafficModels::TrafficModels() {
  // The paint is in the vertex colours: one material serves every car.
  body = std::make_shared<Material>("Standard", "TrafficPaint");
  body->setColor(Color::white());
  body->SetFloat("_Glossiness", 0.6f);
  glass = std::make_shared<Material>("Standard", "TrafficGlass");
  glass->setColor({0.16f, 0.2f, 0.25f, 1});
  glass->SetFloat("_Glossiness", 0.9f);
  // Unlit: the lamps' own colours (vertex colours), dimmed by day, full at night.
  lamps = std::make_shared<Material>("Unlit", "TrafficLamps");
  SetLampsLit(false);

  const Color paints[] = {
      Color::rgb8(196, 32, 38), Color::rgb8(32, 78, 160),   Color::rgb8(230, 230, 226),
      Color::rgb8(40, 40, 44),  Color::rgb8(150, 154, 160), Color::rgb8(226, 170, 40),
      Color::rgb8(40, 120, 74), Color::rgb8(120, 40, 90),
  };
  for (int k = 0; k < kKinds; ++k)
    for (const Color& c : paints) models.push_back(Build(static_cast<TrafficKind>(k), c));
}

}  // namespace kb::content

namespace kb::content {
void TrafficModels::SetLampsLit(bool night) {
  lamps->setColor(night ? Color::white() : Color{0.55f, 0.55f, 0.55f, 1});
}
}  // namespace kb::content
