// The player's car and the chase car as templates: the parts the game finds by tag, name
// and child index, materials shared the way the garage needs, and a car that drives on
// the city's roads with its wheel models following the wheels.
#include <gtest/gtest.h>

#include <set>

#include "content/car/beacon_flash.h"
#include "content/car/chase_car.h"
#include "content/car/player_car.h"
#include "content/car/wheel_model.h"
#include "content/world/world_fixture.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace kb::test {
namespace {

using content::car_parts::kBeacon;

std::vector<Collider*> CollidersTagged(GameObject& root, const std::string& tag) {
  std::vector<Collider*> out;
  for (Collider* c : root.GetComponentsInChildren<Collider>(true))
    if (c->gameObject().CompareTag(tag)) out.push_back(c);
  return out;
}

TEST(PlayerCar, PartsTheGameFindsByTagNameAndIndex) {
  CityWorld w(false);
  auto art = std::make_shared<content::CarArt>();
  GameObject& car = w.engine.Instantiate(content::PlayerCarTemplate(art));
  w.Frame();

  EXPECT_EQ(car.tag(), "Player");
  ASSERT_NE(car.GetComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(car.GetComponent<Rigidbody>()->mass(), 1400.0f);

  // One body collider, so that each checkpoint and starter hears the car once.
  auto bodies = CollidersTagged(car, "VehicleBody");
  ASSERT_EQ(bodies.size(), 1u);
  MeshRenderer* paint = bodies[0]->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(paint, nullptr);
  int bodyMaterials = 0;
  for (auto& m : paint->sharedMaterials())
    if (m->name().find("Body") != std::string::npos) ++bodyMaterials;
  EXPECT_EQ(bodyMaterials, 1);
  EXPECT_EQ(CollidersTagged(car, "PlayerCollider").size(), 1u);

  // Child 2 is the beacon, hidden until the chase.
  GameObject& beacon = car.transform().GetChild(kBeacon).gameObject();
  EXPECT_EQ(beacon.name(), "Beacon");
  EXPECT_FALSE(beacon.activeSelf());

  GameObject* arrow = w.engine.Find("CarArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->transform().IsChildOf(car.transform()));
  EXPECT_NE(arrow->GetComponent<MeshRenderer>(), nullptr);

  Transform* wheel = car.transform().Find("Cabin/SteeringWheel");
  ASSERT_NE(wheel, nullptr);
  // The wheel turns about its local Y, which points up the column at the driver.
  Vector3 axis = wheel->up();
  EXPECT_GT(axis.y, 0.3f);
  EXPECT_LT(axis.z, -0.5f);
  EXPECT_LT(wheel->localPosition().x, 0.0f) << "the driver sits on the left";

  EXPECT_NE(car.transform().Find("CameraRig/ChaseView"), nullptr);

  // The headlights light the road and the dashboard the cabin only at night.
  Transform* beam = car.transform().Find("Body/HeadlightBeam");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(), art->headlightBeam);
  const content::NightSwitch& night = art->nightSwitch();
  ASSERT_GE(night.materials.size(), 1u);
  EXPECT_EQ(night.materials[0], art->headlightBeam);
  for (size_t i = 0; i < night.materials.size(); ++i)
    EXPECT_EQ(night.materials[i]->GetTexture("_EmissionMap"), night.day[i]) << i;
  night.Apply(true);
  for (size_t i = 0; i < night.materials.size(); ++i)
    EXPECT_EQ(night.materials[i]->GetTexture("_EmissionMap"), night.night[i]) << i;

  // Four wheels wired into the controller, their models sharing one rim material.
  CarController* controller = car.GetComponent<CarController>();
  ASSERT_NE(controller, nullptr);
  std::set<WheelCollider*> wheels{controller->frontLeft.get(), controller->frontRight.get(),
                                  controller->rearLeft.get(), controller->rearRight.get()};
  wheels.erase(nullptr);
  EXPECT_EQ(wheels.size(), 4u);
  std::set<const Material*> rims;
  for (auto* model : car.GetComponentsInChildren<content::WheelModel>(true)) {
    EXPECT_TRUE(wheels.count(model->wheel.get()));
    rims.insert(model->gameObject().GetComponent<MeshRenderer>()->sharedMaterials().at(1).get());
  }
  ASSERT_EQ(rims.size(), 1u);
  EXPECT_EQ(*rims.begin(), art->playerWheel.get());
}

TEST(PlayerCar, DrivesDownAnAvenueWithItsWheelsOnTheRoad) {
  CityWorld w;
  content::Pose start{{2.5f, 0.2f, -180}, 0};
  GameObject& car = w.engine.Instantiate(content::PlayerCarTemplate(nullptr, start), start.position,
                                         start.rotation());
  CarController* c = car.GetComponent<CarController>();
  c->playerControlled = false;
  w.Frame(60);
  EXPECT_NEAR(car.transform().position().y - content::CityModel::kRoadSurface,
              content::car_parts::kRideHeight, 0.05f);
  c->input.throttle = 1;
  float t = 0;
  while (c->speedKmh() < 50 && t < 15) {
    w.Frame();
    t += CityWorld::kFrame;
  }
  EXPECT_GE(c->speedKmh(), 50.0f);
  // On through a junction to the next block.
  c->input.throttle = 0.5f;
  w.RunUntil([&] { return car.transform().position().z > -60; }, 20);
  Vector3 p = car.transform().position();
  EXPECT_GT(p.z, -60.0f);
  EXPECT_NEAR(p.x, 2.5f, 1.0f) << "straight down its lane";
  EXPECT_GT(car.transform().up().y, 0.98f);
  // The models stand where the wheels are: on the road, a radius above it.
  for (auto* model : car.GetComponentsInChildren<content::WheelModel>()) {
    float y = model->transform().position().y - content::CityModel::kRoadSurface;
    EXPECT_NEAR(y, 0.33f, 0.05f) << model->transform().parent()->gameObject().name();
  }
}

TEST(PlayerCar, BeaconFlashesOnceShown) {
  CityWorld w(false);
  GameObject& car = w.engine.Instantiate(content::PlayerCarTemplate());
  w.Frame();
  GameObject& beacon = car.transform().GetChild(kBeacon).gameObject();
  beacon.SetActive(true);
  auto* flash = beacon.GetComponent<content::BeaconFlash>();
  ASSERT_NE(flash, nullptr);
  auto glow = [](MeshRenderer* r) {
    return r->material()->GetColor("_EmissionColor").r +
           r->material()->GetColor("_EmissionColor").b;
  };
  w.Frame(2);
  float a0 = glow(flash->first.get()), b0 = glow(flash->second.get());
  w.Frame(static_cast<int>(flash->period * 60));
  float a1 = glow(flash->first.get()), b1 = glow(flash->second.get());
  EXPECT_GT(a0, b0 * 2);
  EXPECT_GT(b1, a1 * 2);
}

TEST(ChaseCar, HasCollidersButNoBodyAndRollsItsWheels) {
  CityWorld w(false);
  GameObject& car = w.engine.Instantiate(content::ChaseCarTemplate());
  w.Frame();
  EXPECT_EQ(car.GetComponentInChildren<Rigidbody>(true), nullptr);
  EXPECT_FALSE(car.GetComponentsInChildren<BoxCollider>(true).empty());
  auto models = car.GetComponentsInChildren<content::WheelModel>();
  ASSERT_EQ(models.size(), 4u);
  Quaternion before = models[0]->transform().localRotation();
  for (int i = 0; i < 10; ++i) {
    car.transform().Translate({0, 0, 0.1f});
    w.Frame();
  }
  float turned = Quaternion::Angle(before, models[0]->transform().localRotation());
  // 1 m rolled on a 0.33 m wheel: about 174 degrees.
  EXPECT_NEAR(turned, 1.0f / 0.33f * Mathf::Rad2Deg, 5.0f);
}

}  // namespace
}  // namespace kb::test
