#pragma once
// A plain Bullet world shaped like the free-drive map, for the benchmarks to hold the
// engine's frame against: still boxes (buildings, kerbs, posts) on a grid, trigger boxes
// (coins, gates, starters) on a ring, ground meshes of many triangles, and one car on
// Bullet's own ray-cast wheels driving a circle; on request a route-following car moved as
// a kinematic body. Still objects' bounds are left alone, as the engine's world does,
// unless asked to refresh them every step as Bullet does by default.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kb::bench {

/// Where the route-following car is after `step` steps of `dt`: a 30 m circle at 12 m/s.
inline btVector3 RouteAt(int step, float dt) {
  const float a = step * dt * 12.0f / 30.0f;
  return {std::cos(a) * 30, 0.75f, std::sin(a) * 30 - 20};
}

struct PlainBulletMap {
  struct Shape {
    int boxes = 428;
    int triggers = 48;
    int meshes = 2;
    int meshTriangles = 20000;  // each
    bool routeCar = false;      // a car of two boxes moved along RouteAt each step
    bool refreshStill = false;  // Bullet's default: every object's bounds each step
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btBvhTriangleMeshShape>> meshShapes;
  btBoxShape buildingShape{btVector3(1, 1.5f, 1)};
  btBoxShape triggerShape{btVector3(2, 1.5f, 2)};
  btBoxShape chassisShape{btVector3(0.9f, 0.3f, 2)};
  btBoxShape cabinShape{btVector3(0.8f, 0.3f, 1)};
  btCompoundShape carShape, routeShape;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::unique_ptr<btRigidBody> car, route;
  int steps = 0;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;

  explicit PlainBulletMap(const Shape& shape) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(shape.refreshStill);
    // Ground meshes side by side, each a grid of about meshTriangles triangles.
    const int side = 1;
    int n = 2;
    while (2 * n * n < shape.meshTriangles) ++n;
    const float size = 400.0f;
    for (int m = 0; m < shape.meshes; ++m) {
      auto mesh = std::make_unique<btTriangleMesh>();
      const float x0 = -size / 2 + m * size / shape.meshes, w = size / shape.meshes;
      for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
          const float ax = x0 + x * w / n, bx = x0 + (x + side) * w / n;
          const float az = -size / 2 + z * size / n, bz = -size / 2 + (z + side) * size / n;
          mesh->addTriangle(btVector3(ax, 0, az), btVector3(ax, 0, bz), btVector3(bx, 0, az));
          mesh->addTriangle(btVector3(bx, 0, az), btVector3(ax, 0, bz), btVector3(bx, 0, bz));
        }
      meshShapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
      meshes.push_back(std::move(mesh));
      AddStatic(meshShapes.back().get(), btVector3(0, 0, 0), false);
    }
    for (int i = 0; i < shape.boxes; ++i)
      AddStatic(&buildingShape,
                btVector3(-175.0f + (i % 25) * 14.0f, 1.5f, 60.0f + (i / 25) * 14.0f), false);
    for (int i = 0; i < shape.triggers; ++i) {
      const float a = i * 2 * SIMD_PI / shape.triggers;
      AddStatic(&triggerShape, btVector3(std::cos(a) * 45, 1.5f, std::sin(a) * 45), true);
    }
    carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)),
                           &chassisShape);
    btVector3 inertia;
    carShape.calculateLocalInertia(1400, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(1400, nullptr, &carShape, inertia);
    ci.m_startWorldTransform.setOrigin(btVector3(0, 0.65f, 0));
    car = std::make_unique<btRigidBody>(ci);
    car->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car.get());
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, car.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addVehicle(vehicle.get());
    const btVector3 at[4] = {
        {-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      vehicle->addWheel(at[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.35f, tuning,
                        i < 2);
      vehicle->setSteeringValue(i < 2 ? 0.14f : 0.0f, i);
      vehicle->applyEngineForce(i >= 2 ? 700.0f : 0.0f, i);
    }
    if (shape.routeCar) {
      routeShape.addChildShape(btTransform::getIdentity(), &chassisShape);
      routeShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, -0.3f)),
                               &cabinShape);
      btRigidBody::btRigidBodyConstructionInfo ri(0, nullptr, &routeShape);
      route = std::make_unique<btRigidBody>(ri);
      route->setCollisionFlags(route->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      route->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(route.get());
    }
    for (int i = 0; i < 100; ++i) Step(0.02f);
  }

  ~PlainBulletMap() {
    world.removeVehicle(vehicle.get());
    world.removeRigidBody(car.get());
    if (route) world.removeRigidBody(route.get());
    for (auto& o : statics) world.removeRigidBody(o.get());
  }

  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shape);
    ci.m_startWorldTransform.setOrigin(at);
    auto o = std::make_unique<btRigidBody>(ci);
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(o.get());
    statics.push_back(std::move(o));
  }

  void Step(float dt) {
    ++steps;
    if (route)
      route->setWorldTransform(btTransform(btQuaternion::getIdentity(), RouteAt(steps, dt)));
    world.stepSimulation(dt, 0, dt);
  }
};

}  // namespace kb::bench
