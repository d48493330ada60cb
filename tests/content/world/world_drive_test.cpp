// Driving the shipped levels for real: a plain lane follower at city speeds takes the
// player's car through a level's chain on the city's physics, through the park chicane
// and the ring's corners, well inside the time limit. Catches roads the car cannot get
// along (kerbs in the way, corners too tight) and limits nobody could make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/car/player_car.h"
#include "content/world/city_plan.h"
#include "content/world/level_table.h"
#include "content/world/mesh_builder.h"
#include "platform/packages/vehicle/car_controller.h"
#include "world_fixture.h"

namespace kb::test {
namespace {

using content::CityRoads;

// Follows a path: steers at a point ahead, slows for the bends it sees coming.
struct LaneFollower {
  std::vector<Vector3> path;
  size_t index = 0;

  Vector3 Ahead(const Vector3& from, float distance) {
    // Move the index to the nearest point, looking a little way on from the last one.
    float best = INFINITY;
    for (size_t i = index; i < std::min(path.size(), index + 40); ++i) {
      float d = (path[i] - from).sqrMagnitude();
      if (d < best) {
        best = d;
        index = i;
      }
    }
    float left = distance;
    for (size_t i = index; i + 1 < path.size(); ++i) {
      float seg = (path[i + 1] - path[i]).magnitude();
      if (seg >= left) return Vector3::Lerp(path[i], path[i + 1], left / seg);
      left -= seg;
    }
    return path.back();
  }
  // Largest turn of the path over the next `distance` metres, degrees.
  float Bend(float distance) {
    float turn = 0, run = 0;
    for (size_t i = index; i + 2 < path.size() && run < distance; ++i) {
      Vector3 a = path[i + 1] - path[i], b = path[i + 2] - path[i + 1];
      run += a.magnitude();
      if (a.sqrMagnitude() > 1e-4f && b.sqrMagnitude() > 1e-4f) turn += Vector3::Angle(a, b);
    }
    return turn;
  }
  DriverInput Drive(const Transform& car, float speedKmh) {
    DriverInput in;
    Vector3 target = Ahead(car.position(), 5.0f + speedKmh * 0.12f);
    Vector3 local = car.InverseTransformPoint(target);
    float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * Mathf::Rad2Deg;
    in.steer = Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f);
    float bend = Bend(10.0f + speedKmh * 0.5f);
    float want = bend > 60 ? 26 : (bend > 25 ? 38 : 62);
    if (speedKmh < want)
      in.throttle = Mathf::Clamp01((want - speedKmh) / 10.0f + 0.3f);
    else if (speedKmh > want + 4)
      in.brake = Mathf::Clamp01((speedKmh - want) / 15.0f);
    return in;
  }
};

struct Drive {
  size_t passed = 0;
  float seconds = 0;
};

// Drives the player's car from `start` through the chain; stops at `limit` seconds.
Drive DriveChain(const content::Pose& start, const std::vector<content::Pose>& chain, float limit,
                 const std::string& what) {
  CityWorld w;
  GameObject& car =
      w.engine.Instantiate(content::PlayerCarTemplate(), start.position, start.rotation());
  CarController& c = *car.GetComponent<CarController>();
  c.playerControlled = false;
  std::vector<Vector3> route;
  Vector3 prev = start.position;
  for (const auto& cp : chain) {
    auto leg = CityRoads().LaneRoute(prev, cp.position, content::city::kLaneOffset);
    route.insert(route.end(), leg.begin(), leg.end());
    prev = cp.position;
  }
  // Points a metre apart, so that the nearest one is always close by.
  LaneFollower f;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    float seg = (route[i + 1] - route[i]).magnitude();
    for (float s = 0; s < seg; s += 1.0f)
      f.path.push_back(Vector3::Lerp(route[i], route[i + 1], s / seg));
  }
  f.path.push_back(route.back());
  w.Frame(20);
  Drive d;
  const bool trace = std::getenv("KB_DRIVE_TRACE") != nullptr;
  while (d.seconds < limit && d.passed < chain.size()) {
    c.input = f.Drive(car.transform(), c.speedKmh());
    w.Frame();
    d.seconds += CityWorld::kFrame;
    Vector3 at = car.transform().position();
    const Vector3& gate = chain[d.passed].position;
    if (Vector3(at.x - gate.x, 0, at.z - gate.z).magnitude() < 6.0f) ++d.passed;
    if (trace && static_cast<int>(d.seconds * 60) % 300 == 0)
      printf("%s t %.0f at %.1f,%.1f %.1f km/h passed %zu\n", what.c_str(), d.seconds, at.x, at.z,
             c.speedKmh(), d.passed);
    if (car.transform().up().y < 0.7f) {
      ADD_FAILURE() << what << ": the car rolled over at " << at.x << "," << at.z;
      break;
    }
  }
  return d;
}

class DriveLevel : public ::testing::TestWithParam<int> {};

TEST_P(DriveLevel, ThroughEveryCheckpointInsideSeventyPercentOfTheLimit) {
  auto table = content::LoadLevelTable(content::ShippedLevelTablePath());
  ASSERT_TRUE(table);
  const content::CareerLevel& level = table->career.at(GetParam());
  const float limit = level.timed ? level.timeLimit / 60 : 300.0f;
  Drive d = DriveChain(level.start, level.checkpoints, limit, level.name);
  EXPECT_EQ(d.passed, level.checkpoints.size()) << level.name << " after " << d.seconds << " s";
  if (level.timed) {
    EXPECT_LE(d.seconds, 0.7f * limit) << level.name;
  }
}

// The checkpoint levels (a chase level has no chain; its scenario test drives it).
std::vector<int> CheckpointLevels() {
  std::vector<int> out;
  if (auto table = content::LoadLevelTable(content::ShippedLevelTablePath()))
    for (size_t i = 0; i < table->career.size(); ++i)
      if (table->career[i].kind == content::LevelKind::Checkpoints)
        out.push_back(static_cast<int>(i));
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, DriveLevel, ::testing::ValuesIn(CheckpointLevels()),
                         [](const auto& i) { return "Level" + std::to_string(i.param + 1); });

TEST(DriveFreeRun, BothRunsAreDrivenAndTheTimedOneInsideSeventyPercentOfItsTime) {
  auto table = content::LoadLevelTable(content::ShippedLevelTablePath());
  ASSERT_TRUE(table);
  for (const content::CheckpointJob& job : table->free.checkpointJobs) {
    const float limit = job.timed ? job.timeLimit / 60 : 400.0f;
    Drive d = DriveChain(job.playerPosition, job.checkpoints, limit, job.name);
    EXPECT_EQ(d.passed, job.checkpoints.size()) << job.name << " after " << d.seconds << " s";
    if (job.timed) {
      EXPECT_LE(d.seconds, 0.7f * limit) << job.name;
    }
  }
}

}  // namespace
}  // namespace kb::test
