// The same scene and the same input give the same world, to the bit.

#include <algorithm>
#include <cstring>

#include "physics_fixture.h"

namespace kb::test {
namespace {

struct Outcome {
  std::vector<float> poses;  // every body: position and rotation
  int crateHits = 0;
  int gateEnters = 0;
};

/// A minute of driving: the test car weaves at up to 12 m/s through crates and trigger
/// gates while a transform-moved collider crosses its path.
Outcome DriveForAMinute() {
  PhysicsScene s;
  s.Ground();
  for (int i = 0; i < 12; ++i) {
    GameObject& crate =
        s.StaticBox("Crate" + std::to_string(i),
                    {8.0f + (i % 4) * 2.0f, 0.5f, 20.0f + (i / 4) * 4.0f}, {1, 1, 1});
    crate.AddComponent<Rigidbody>().setMass(40);
  }
  for (int i = 0; i < 6; ++i)
    s.StaticBox("Gate" + std::to_string(i), {0, 1, 5.0f + i * 10.0f}, {30, 2, 1}, true);
  GameObject& mover = s.StaticBox("Mover", {-20, 0.75f, 45}, {2, 1.5f, 4});
  TestCar car(s, {0, 0.3f, 0});
  s.Record(*car.root);

  for (int frame = 0; frame < 60 * 60; ++frame) {
    const float t = frame / 60.0f;
    const bool driving = t < 45;
    car.Drive(driving && car.Speed() < 12 ? 700.0f : 0.0f, driving ? 0.0f : 1500.0f,
              10.0f * std::sin(t * 0.9f));
    mover.transform().setPosition({-20.0f + std::fmod(t * 6.0f, 40.0f), 0.75f, 45});
    s.engine.Tick(1.0f / 60.0f);
  }
  Outcome run;
  for (Rigidbody* rb : s.engine.FindObjectsOfType<Rigidbody>()) {
    const Vector3 p = rb->transform().position();
    const Quaternion q = rb->transform().rotation();
    run.poses.insert(run.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  for (const std::string& c : s.calls) {
    run.crateHits += c.rfind("Car:hit:Crate", 0) == 0;
    run.gateEnters += c.rfind("Car:enter:Gate", 0) == 0;
  }
  return run;
}

TEST(Determinism, TwoRunsGiveBitIdenticalPosesAfterAMinute) {
  const Outcome a = DriveForAMinute();
  const Outcome b = DriveForAMinute();
  ASSERT_EQ(a.poses.size(), b.poses.size());
  EXPECT_EQ(std::memcmp(a.poses.data(), b.poses.data(), a.poses.size() * sizeof(float)), 0);
  EXPECT_EQ(a.crateHits, b.crateHits);
  EXPECT_EQ(a.gateEnters, b.gateEnters);
  // The run did what it is meant to: knocked crates about and drove through gates.
  EXPECT_GT(a.crateHits, 0);
  EXPECT_GT(a.gateEnters, 2);
}

}  // namespace
}  // namespace kb::test
