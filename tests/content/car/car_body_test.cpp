// The generated car bodies: for the player's saloon and every traffic kind the arches
// clear the wheels (the front ones at full lock too), the shell faces outwards, the lamps
// stand proud at the nose and the tail, there are windscreen, side windows and mirrors; a
// traffic car's wheels stand on the road and its collider holds its body; a street of
// traffic cars of every kind and paint is drawn in three batched draws.
#include <gtest/gtest.h>

#include <cmath>

#include "content/car/car_body_builder.h"
#include "content/traffic/traffic_models.h"
#include "platform/render/render_fixture.h"

namespace kb::test {
namespace {

using content::CarPart;
using content::CarShape;

struct ShapeCase {
  const char* name;
  CarShape (*make)();
};

const ShapeCase kShapes[] = {{"PlayerSaloon", content::PlayerSaloonShape},
                             {"Hatchback", content::HatchbackShape},
                             {"TrafficSaloon", content::TrafficSaloonShape},
                             {"Van", content::VanShape}};

class CarShapes : public ::testing::TestWithParam<ShapeCase> {};

/// Each part in a builder of its own.
struct Parts {
  content::MeshBuilder b[static_cast<int>(CarPart::Count)];
  std::shared_ptr<Mesh> mesh[static_cast<int>(CarPart::Count)];
  explicit Parts(const CarShape& shape) {
    content::CarBodyTargets t;
    for (int i = 0; i < static_cast<int>(CarPart::Count); ++i) t.part[i].mesh = &b[i];
    content::BuildCarBody(shape, t);
    for (int i = 0; i < static_cast<int>(CarPart::Count); ++i) mesh[i] = b[i].Build("Part");
  }
  const Mesh& operator[](CarPart p) const { return *mesh[static_cast<int>(p)]; }
};

/// Points over every triangle of `m`: corners, edge middles and middle.
std::vector<Vector3> Samples(const Mesh& m) {
  std::vector<Vector3> out;
  const auto& v = m.vertices();
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& t = m.GetTriangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      out.insert(out.end(),
                 {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, (a + c) * 0.5f, (a + b + c) / 3.0f});
    }
  }
  return out;
}

TEST_P(CarShapes, ArchesClearTheWheelsAndTheLampsStandProud) {
  const CarShape shape = GetParam().make();
  const Parts parts(shape);
  // The wheel's room: its radius and a little more, across its width and, for a front
  // wheel turned 35 degrees either way, the corners of the tyre it sweeps.
  const float r = shape.wheelY + 0.03f, halfWidth = 0.13f;
  const float lock = 35 * Mathf::Deg2Rad;
  for (CarPart p : {CarPart::Paint, CarPart::Trim, CarPart::Glass, CarPart::Mirror}) {
    int inside = 0;
    for (const Vector3& q : Samples(parts[p]))
      for (float axle : {shape.frontAxle, shape.rearAxle})
        for (float side : {-1.0f, 1.0f}) {
          const Vector3 d = q - Vector3{side * shape.track, shape.wheelY, axle};
          const bool steered = axle == shape.frontAxle;
          const float across = steered ? halfWidth + r * std::sin(lock) : halfWidth;
          const float along = steered ? r * std::cos(lock) + halfWidth * std::sin(lock) : r;
          if (std::fabs(d.x) < across && std::hypot(d.y / r, d.z / along) < 1) ++inside;
        }
    EXPECT_EQ(inside, 0) << "part " << static_cast<int>(p) << " cuts into a wheel";
  }
  // The painted shell and the windows face outwards (a face wound the other way is not
  // drawn from outside): away from the middle of the car's underside.
  const Bounds paint = parts[CarPart::Paint].bounds();
  const Vector3 middle{0, paint.min.y, 0};
  for (CarPart p : {CarPart::Paint, CarPart::Glass}) {
    const Mesh& m = parts[p];
    const auto& v = m.vertices();
    const auto& t = m.GetTriangles(0);
    int inwards = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      const Vector3 facing = Vector3::Cross(b - a, c - a);
      if (facing.sqrMagnitude() < 1e-10f) continue;
      if (Vector3::Dot(facing, (a + b + c) / 3.0f - middle) < 0) ++inwards;
    }
    EXPECT_LE(inwards, static_cast<int>(t.size() / 3) / 50) << "part " << static_cast<int>(p);
  }
  // Lamps at the very ends, a little proud of the body and inside its width; both sides
  // alike.
  const Bounds head = parts[CarPart::Headlamp].bounds(), tail = parts[CarPart::Taillamp].bounds();
  EXPECT_GT(head.max.z, paint.max.z);
  EXPECT_LT(head.max.z, paint.max.z + 0.03f);
  EXPECT_LT(tail.min.z, paint.min.z);
  EXPECT_GT(tail.min.z, paint.min.z - 0.03f);
  for (const Bounds* lamps : {&head, &tail}) {
    EXPECT_NEAR(lamps->min.x, -lamps->max.x, 1e-4f);
    EXPECT_GT(lamps->max.x - lamps->min.x, 0.9f) << "two lamps, one at each corner";
    EXPECT_LT(lamps->max.x, paint.max.x);
  }
  // Windows round the glasshouse, the roof above them, side windows out to the sides.
  const Bounds glass = parts[CarPart::Glass].bounds();
  EXPECT_GT(glass.max.y, shape.belt + 0.3f);
  EXPECT_GE(paint.max.y, glass.max.y - 0.01f);
  EXPECT_GT(glass.max.x, shape.cabinHalfWidth - 0.02f);
  EXPECT_LT(glass.min.x, -shape.cabinHalfWidth + 0.02f);
  EXPECT_GT(glass.max.z, shape.cabin.back().z - 0.05f) << "a windscreen down to its foot";
  const float screen = (shape.cabin.back().z + shape.cabin[shape.cabin.size() - 2].z) * 0.5f;
  int ahead = 0;
  for (const Vector3& q : Samples(parts[CarPart::Glass]))
    if (std::fabs(q.x) < 0.2f && std::fabs(q.z - screen) < 0.2f) ++ahead;
  EXPECT_GT(ahead, 0) << "glass across the middle of the windscreen";
  if (shape.cabin.front().topGlass) {
    EXPECT_LT(glass.min.z, shape.cabin.front().z + 0.05f) << "a rear window down to its foot";
  }
  // The mirrors' glass stands out beside the body, facing back.
  const Mesh& mirror = parts[CarPart::MirrorGlass];
  ASSERT_GT(mirror.vertexCount(), 0);
  for (const Vector3& q : mirror.vertices())
    EXPECT_GT(std::fabs(q.x), CarShape::At(shape.halfWidth, q.z)) << "a mirror's glass inside";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TrafficModels, AStreetOfEveryKindAndPaintIsDrawnInThreeDraws) {
  const content::TrafficModels models;
  ASSERT_EQ(models.models.size() % content::TrafficModels::kKinds, 0u);
  RenderScene s;
  s.MainCamera({0, 30, -40}, {0, 0, 30});
  // Every model, as the traffic places them: the parts side by side under one root.
  int i = 0;
  for (const content::TrafficModel& m : models.models) {
    GameObject& car = s.engine.CreateObject("Car");
    car.transform().setPosition(
        {static_cast<float>(i % 6) * 3 - 8, 0, static_cast<float>(i / 6) * 6});
    ++i;
    auto part = [&](const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& mat) -> GameObject& {
      EXPECT_LE(mesh->vertexCount(), 1024) << mesh->name() << ": too big to be batched";
      GameObject& go = s.Object("Part", mesh, mat, {}, &car.transform());
      go.transform().setLocalPosition({});
      return go;
    };
    part(m.body, models.body);
    part(m.trim, models.body);
    part(m.glass, models.glass);
    part(m.lamps, models.lamps);
    ASSERT_EQ(m.wheels.size(), 4u);
    // Its wheels stand on the road (the car's root), and its collider, standing on the
    // road too, holds the body from bumper to bumper (the mirrors may stand out).
    for (const Vector3& w : m.wheels)
      EXPECT_NEAR(w.y + m.wheel->bounds().min.y, 0, 0.01f) << m.body->name();
    for (const auto* mesh : {m.body.get(), m.trim.get(), m.glass.get(), m.lamps.get()}) {
      const Bounds& b = mesh->bounds();
      if (mesh != m.trim.get()) {
        EXPECT_LE(b.max.x, m.size.x / 2) << mesh->name();
        EXPECT_GE(b.min.x, -m.size.x / 2) << mesh->name();
      }
      EXPECT_LE(b.max.z, m.size.z / 2) << mesh->name();
      EXPECT_GE(b.min.z, -m.size.z / 2) << mesh->name();
      EXPECT_LE(b.max.y, m.size.y + 0.01f) << mesh->name();
    }
    for (const Vector3& w : m.wheels) part(m.wheel, models.body).transform().setLocalPosition(w);
  }
  s.Frame();
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.culledRenderers, 0);
  EXPECT_EQ(st.sceneDrawCalls, 3) << "paint, glass and lamps";
}

}  // namespace
}  // namespace kb::test
