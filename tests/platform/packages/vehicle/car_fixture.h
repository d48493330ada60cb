#pragma once
// A test world for the driving package: an engine with physics, a large static ground
// box (flat or sloped) and a 1400 kg car with four wheels.

#include <cmath>
#include <memory>

#include "platform/input/input_state.h"
#include "platform/packages/vehicle/vehicle.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"

namespace kb::test {

struct CarWorld {
  static constexpr float kFrame = 1 / 60.f;

  Physics physics;
  InputState keys;
  Engine engine;
  GameObject* ground = nullptr;
  GameObject* car = nullptr;
  CarController* controller = nullptr;
  Rigidbody* body = nullptr;

  /// `slope` is the ground's rise per metre along +Z (0.1 is a 10 % slope).
  explicit CarWorld(float slope = 0, bool playerControlled = false) {
    engine.services().physics = &physics;
    engine.services().input = &keys;
    engine.AddModule(&physics);
    SteeringSettings::Reset();
    const Quaternion tilt = Quaternion::Euler(-std::atan(slope) * Mathf::Rad2Deg, 0, 0);
    ground = &engine.CreateObject("Ground");
    ground->transform().SetPositionAndRotation(tilt * Vector3(0, -0.5f, 0), tilt);
    // A mesh rather than one huge box: wheel rays against a box kilometres wide come back
    // centimetres off, which the suspension feels as a rough road.
    auto quad = std::make_shared<CollisionMesh>();
    const float h = 4000;
    quad->vertices = {{-h, 0.5f, -h}, {-h, 0.5f, h}, {h, 0.5f, h}, {h, 0.5f, -h}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    ground->AddComponent<MeshCollider>().setMesh(quad);
    BuildCar(tilt * Vector3(0, 0.15f, 0), tilt, playerControlled);
  }
  ~CarWorld() { engine.Shutdown(); }

  void BuildCar(const Vector3& pos, const Quaternion& rot, bool playerControlled) {
    car = &engine.CreateObject("Car");
    car->transform().SetPositionAndRotation(pos, rot);
    car->setTag("Player");
    body = &car->AddComponent<Rigidbody>();
    body->setMass(1400);
    body->setCenterOfMass({0, 0.3f, 0});
    GameObject& shell = engine.CreateObject("Body", &car->transform());
    shell.transform().setLocalPosition({0, 0.75f, 0});
    shell.setTag("VehicleBody");
    shell.AddComponent<BoxCollider>().setSize({1.8f, 0.8f, 4.3f});
    controller = &car->AddComponent<CarController>();
    controller->playerControlled = playerControlled;
    auto wheel = [&](const char* name, float x, float z) {
      GameObject& w = engine.CreateObject(name, &car->transform());
      w.transform().setLocalPosition({x, 0.3f, z});
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = 0.33f;
      return Ref<WheelCollider>(wc);
    };
    controller->frontLeft = wheel("FL", -0.78f, 1.3f);
    controller->frontRight = wheel("FR", 0.78f, 1.3f);
    controller->rearLeft = wheel("RL", -0.78f, -1.3f);
    controller->rearRight = wheel("RR", 0.78f, -1.3f);
  }

  void Frame() {
    keys.BeginFrame(kFrame);
    engine.Tick(kFrame);
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) Frame();
  }
  /// Runs until `done` holds or `limit` seconds pass; returns the seconds it took (or limit).
  template <class F>
  float RunUntil(F done, float limit) {
    float t = 0;
    while (t < limit && !done()) {
      Frame();
      t += kFrame;
    }
    return t;
  }
  float speedKmh() const { return controller->speedKmh(); }
  Vector3 position() const { return car->transform().position(); }
};

}  // namespace kb::test
