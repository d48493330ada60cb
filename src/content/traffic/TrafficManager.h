#pragma once
// The city's traffic: keeps a number of cars driving the lanes around the camera. Cars
// appear and are taken away only out of the camera's sight; each keeps its distance to
// whatever is ahead in its lane (another car, the player's car), waits its turn at
// junctions (one car crosses a junction at a time, and none while the player's car is on
// it), and picks its way on at random, straight on more often than a turn. Streets near
// the places a job uses (the next checkpoint, the job starters, the stops, the fleeing car)
// are kept clear: no car turns into them or appears on them.

#include <functional>
#include <memory>
#include <vector>

#include "content/traffic/traffic_lanes.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::content {

class TrafficCar;
struct TrafficModels;

/// The traffic cars' looks, built once for the run (the pedestrians share their paint).
std::shared_ptr<TrafficModels> CityTrafficModels();

class TrafficManager : public Behaviour {
  KB_BEHAVIOUR(TrafficManager)

 public:
  /// Cars to keep driving (set from the quality level or the command line).
  int density = 0;
  /// Follow the graphics quality level when it changes (unless the number was forced).
  bool followQuality = false;
  /// The lanes (the city's unless a fixture sets them).
  std::shared_ptr<TrafficLanes> lanes;
  /// The places a job uses now, which traffic keeps away from.
  std::function<void(std::vector<Vector3>&)> keepOut;
  /// The ways along the roads the player is sent now (to the next checkpoint, after the
  /// fleeing car): their streets are kept clear too.
  std::function<void(std::vector<std::vector<Vector3>>&)> keepOffWays;
  /// Metres around a kept-out place whose streets traffic leaves alone.
  float keepOutRadius = 30.0f;
  /// Cars stand at least this far from the camera when they appear, and at most `range`.
  float nearest = 45.0f, range = 220.0f;
  /// Cars farther than this from the camera and out of its sight are taken away.
  float recycleRange = 240.0f;
  /// Town speeds, m/s (about 30 to 50 km/h).
  float slowest = 8.5f, fastest = 13.5f;
  /// People on the road now (on the zebra crossings): cars stop short of them.
  std::vector<Vector3> walkers;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }
  /// Cars that appeared and were taken away so far (for tests and the report).
  int spawned() const { return spawned_; }
  int recycled() const { return recycled_; }
  /// Whether a point is in the camera's sight (within its view and draw distance).
  bool InView(const Vector3& p) const;
  /// Streets traffic leaves alone now.
  const std::vector<bool>& avoided() const { return avoid_; }

 private:
  void FindCamera();
  void RefreshAvoided();
  bool TrySpawn();
  void Place(TrafficCar& car, int lane, float along);
  void Drive(TrafficCar& car, float dt);
  /// Metres to the nearest thing ahead of a car in its lane, or INFINITY; `player` tells
  /// whether that is the player's car.
  float Gap(const TrafficCar& car, const Vector3& pos, const Vector3& dir, bool* player) const;
  /// Whether the car may cross the junction it is coming to now.
  bool MayCross(TrafficCar& car, int node);
  void Release(TrafficCar& car);
  /// The player's car is on the junction or will be in a moment.
  bool PlayerComing(int node, const TrafficCar& car) const;

  std::shared_ptr<TrafficModels> models_;
  std::vector<Ref<TrafficCar>> cars_;
  /// Per node: index into cars_ of the car crossing it, or -1.
  std::vector<Ref<TrafficCar>> crossing_;
  std::vector<bool> avoid_;
  std::vector<Vector3> keepOutPoints_;
  std::vector<std::vector<Vector3>> ways_;
  float refreshClock_ = 0;
  bool avoidStale_ = false;  // not refreshed while there was no traffic
  Ref<GameObject> player_;
  Ref<Rigidbody> playerBody_;
  /// Seconds since the start or since the player's car was found.
  float settled_ = 0;
  Ref<Transform> camera_;
  float cameraCos_ = 0.5f;
  float drawDistance_ = 400;
  int spawned_ = 0, recycled_ = 0;
  int layer_ = 0;
  /// Positions of the cars this frame (for the gaps).
  std::vector<Vector3> positions_;
};

}  // namespace kb::content
