#pragma once
// The flat drive the car benches share: a ground quad 4 km across, a grid of still boxes
// beside the driving area, and the player's car (a shell and four wheels on a body under
// the driving package's controller, left to the bench's inputs).

#include <memory>
#include <string>

#include "platform/packages/vehicle/vehicle.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"

namespace kb::bench {

/// The ground quad and `count` boxes of `size` standing on it, 25 m apart in rows of 25.
inline void AddGroundAndBoxes(Engine& engine, int count, const Vector3& size,
                              const std::string& name) {
  auto quad = std::make_shared<CollisionMesh>();
  quad->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  engine.CreateObject("Ground").AddComponent<MeshCollider>().setMesh(quad);
  for (int i = 0; i < count; ++i) {
    GameObject& b = engine.CreateObject(name + std::to_string(i));
    b.transform().setPosition({-300.0f + (i % 25) * 25.0f, size.y / 2, 40.0f + (i / 25) * 25.0f});
    b.AddComponent<BoxCollider>().setSize(size);
  }
}

/// The car at `pos`, its rear tyres holding sideways with `rearGrip` of the usual grip.
inline CarController& AddCar(Engine& engine, const Vector3& pos, float rearGrip = 1.0f) {
  GameObject& root = engine.CreateObject("Car");
  root.transform().setPosition(pos);
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.setMass(1400);
  rb.setCenterOfMass({0, 0.3f, 0});
  GameObject& shell = engine.CreateObject("Body", &root.transform());
  shell.transform().setLocalPosition({0, 0.75f, 0});
  shell.AddComponent<BoxCollider>().setSize({1.8f, 0.8f, 4.3f});
  CarController& car = root.AddComponent<CarController>();
  car.playerControlled = false;
  auto wheel = [&](const char* name, float x, float z, float grip) {
    GameObject& w = engine.CreateObject(name, &root.transform());
    w.transform().setLocalPosition({x, 0.3f, z});
    WheelCollider& wc = w.AddComponent<WheelCollider>();
    wc.radius = 0.33f;
    wc.sidewaysGrip = grip;
    return Ref<WheelCollider>(wc);
  };
  car.frontLeft = wheel("FL", -0.78f, 1.3f, 1.0f);
  car.frontRight = wheel("FR", 0.78f, 1.3f, 1.0f);
  car.rearLeft = wheel("RL", -0.78f, -1.3f, rearGrip);
  car.rearRight = wheel("RR", 0.78f, -1.3f, rearGrip);
  return car;
}

}  // namespace kb::bench
