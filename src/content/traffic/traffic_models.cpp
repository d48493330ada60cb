#include "content/traffic/traffic_models.h"

#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

struct Shape {
  float length, width, bodyHeight;
  /// Cabin: its length, height over the body, and how far its middle sits behind the car's.
  float cabinLength, cabinHeight, cabinBack;
};

Shape ShapeOf(TrafficKind k) {
  switch (k) {
    case TrafficKind::Hatchback:
      return {3.9f, 1.7f, 0.75f, 2.0f, 0.62f, 0.45f};
    case TrafficKind::Saloon:
      return {4.6f, 1.8f, 0.72f, 2.3f, 0.58f, 0.15f};
    case TrafficKind::Van:
      return {4.9f, 1.9f, 0.95f, 3.5f, 0.95f, 0.55f};
  }
  return {4, 1.7f, 0.75f, 2, 0.6f, 0.3f};
}

TrafficModel Build(TrafficKind kind, const Color& paint) {
  const Shape s = ShapeOf(kind);
  const float ground = 0.28f;  // underside of the body
  const float wheelR = 0.33f;
  MeshBuilder body(1), glass(1), lamps(1);
  const Color trim{0.12f, 0.12f, 0.13f, 1};
  // Body and cabin in the paint.
  body.SetColor(paint);
  body.Box(0, Placement({0, ground + s.bodyHeight / 2, 0}), {s.width, s.bodyHeight, s.length});
  body.Box(0, Placement({0, ground + s.bodyHeight + s.cabinHeight / 2, -s.cabinBack}),
           {s.width - 0.16f, s.cabinHeight, s.cabinLength});
  // Bumpers and tyres in dark trim.
  body.SetColor(trim);
  for (float z : {s.length / 2, -s.length / 2})
    body.Box(0, Placement({0, ground + 0.18f, z}), {s.width + 0.04f, 0.26f, 0.16f});
  const float wx = s.width / 2 - 0.08f, wz = s.length / 2 - 0.75f;
  for (float x : {-wx, wx})
    for (float z : {-wz, wz})
      body.Box(0, Placement({x, wheelR, z}), {0.24f, wheelR * 2, wheelR * 2});
  // Windows all round the cabin, a little proud of it.
  glass.Box(0, Placement({0, ground + s.bodyHeight + s.cabinHeight * 0.5f, -s.cabinBack}),
            {s.width - 0.12f, s.cabinHeight * 0.72f, s.cabinLength - 0.12f});
  // Headlamps at the front, tail lamps at the back (white and red in the vertex colours).
  const float ly = ground + s.bodyHeight * 0.7f;
  for (float x : {-(s.width / 2 - 0.3f), s.width / 2 - 0.3f}) {
    lamps.SetColor({1, 0.97f, 0.85f, 1});
    lamps.Box(0, Placement({x, ly, s.length / 2 + 0.01f}), {0.34f, 0.14f, 0.06f});
    lamps.SetColor({0.9f, 0.08f, 0.06f, 1});
    lamps.Box(0, Placement({x, ly, -s.length / 2 - 0.01f}), {0.3f, 0.14f, 0.06f});
  }
  TrafficModel m;
  m.kind = kind;
  m.paint = paint;
  const std::string name = std::string("Traffic") + TrafficKindName(kind);
  m.body = body.Build(name + "Body");
  m.glass = glass.Build(name + "Glass");
  m.lamps = lamps.Build(name + "Lamps");
  m.size = {s.width + 0.04f, ground + s.bodyHeight + s.cabinHeight, s.length + 0.16f};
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
