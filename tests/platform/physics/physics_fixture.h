#pragma once
// Small scenes for the physics tests: an engine with a physics service, helpers to put
// boxes, spheres, bodies and a test car in it, and a behaviour that writes down every
// trigger and collision call it gets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::test {

/// Writes "<object>:<call>:<other object>" for each call it receives.
class Recorder : public Behaviour {
  KB_BEHAVIOUR(Recorder)
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Add("hit", *c.collider);
    collisions.push_back(c);
  }
  std::vector<Collision> collisions;

 private:
  void Add(const char* what, Collider& other) {
    log_->push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
  }
  std::vector<std::string>* log_;
};

struct PhysicsScene {
  // Physics first, so that it outlives the objects.
  Physics physics;
  Engine engine;
  std::vector<std::string> calls;

  PhysicsScene() {
    engine.services().physics = &physics;
    engine.AddModule(&physics);
  }

  /// Runs whole frames of 1/60 s for about `seconds`.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  }

  GameObject& Object(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, parent);
    go.transform().setPosition(pos);
    return go;
  }
  BoxCollider& Box(GameObject& go, const Vector3& size, bool trigger = false) {
    auto& b = go.AddComponent<BoxCollider>();
    b.setSize(size);
    b.setIsTrigger(trigger);
    return b;
  }
  GameObject& StaticBox(const std::string& name, const Vector3& pos, const Vector3& size,
                        bool trigger = false) {
    GameObject& go = Object(name, pos);
    Box(go, size, trigger);
    return go;
  }
  /// A weightless dynamic ball sent along a straight line.
  Rigidbody& Ball(const std::string& name, const Vector3& pos, const Vector3& velocity,
                  float radius = 0.25f) {
    GameObject& go = Object(name, pos);
    go.AddComponent<SphereCollider>().setRadius(radius);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity(velocity);
    return rb;
  }
  Recorder& Record(GameObject& go) { return go.AddComponent<Recorder>(&calls); }

  /// Flat ground: a 2 km square of two triangles at y = 0.
  GameObject& Ground(const std::string& name = "Ground") {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& go = Object(name, {0, 0, 0});
    go.AddComponent<MeshCollider>().setMesh(mesh);
    return go;
  }
};

/// A 1400 kg test car: a box body and four wheels (radius 0.35 m, 0.2 m travel), its
/// origin about 0.15 m above the ground it stands on when at rest.
struct TestCar {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

  TestCar(PhysicsScene& s, const Vector3& pos, const std::string& name = "Car") {
    root = &s.Object(name, pos);
    GameObject& shell = s.Object(name + "Body", pos + Vector3{0, 0.75f, 0}, &root->transform());
    s.Box(shell, {1.8f, 0.6f, 4.0f});
    body = &root->AddComponent<Rigidbody>();
    body->setMass(1400);
    body->setCenterOfMass({0, 0.35f, 0});
    const Vector3 at[4] = {
        {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = s.Object(name + names[i], pos + at[i], &root->transform());
      wheels[i] = &w.AddComponent<WheelCollider>();
    }
  }
  void Drive(float motor, float brake = 0, float steer = 0) {
    for (int i = 0; i < 4; ++i) {
      wheels[i]->motorTorque = i >= 2 ? motor : 0.0f;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
    }
  }
  float Speed() const { return body->velocity().magnitude(); }
  /// Forward speed along the car's nose, m/s.
  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform().forward()); }
};

}  // namespace kb::test
