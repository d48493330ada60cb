// The generated car bodies: for the player's saloon and every traffic kind the arches
// clear the wheels (the front ones at full lock too), the lamps stand proud at the nose
// and the tail, the glasshouse has glass; a street of traffic cars of every kind and paint
// is drawn in three batched draws.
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
  // Lamps at the very ends, a little proud of the body; both sides alike.
  const Bounds head = parts[CarPart::Headlamp].bounds(), tail = parts[CarPart::Taillamp].bounds();
  const Bounds paint = parts[CarPart::Paint].bounds();
  EXPECT_GT(head.max.z, paint.max.z);
  EXPECT_LT(tail.min.z, paint.min.z);
  EXPECT_NEAR(head.min.x, -head.max.x, 1e-4f);
  EXPECT_NEAR(tail.min.x, -tail.max.x, 1e-4f);
  EXPECT_GT(head.max.x - head.min.x, 0.9f) << "two headlamps, one at each corner";
  // Windows round the glasshouse, the roof above them.
  const Bounds glass = parts[CarPart::Glass].bounds();
  EXPECT_GT(glass.max.y, shape.belt + 0.3f);
  EXPECT_GE(paint.max.y, glass.max.y - 0.01f);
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
    for (const Vector3& w : m.wheels) part(m.wheel, models.body).transform().setLocalPosition(w);
  }
  s.Frame();
  const RenderStats& st = s.renderer.stats();
  EXPECT_EQ(st.culledRenderers, 0);
  EXPECT_EQ(st.sceneDrawCalls, 3) << "paint, glass and lamps";
}

}  // namespace
}  // namespace kb::test
