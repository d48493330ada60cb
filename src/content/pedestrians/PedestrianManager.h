#pragma once
// The city's pedestrians: keeps a number of figures walking the pavements around the
// camera. They appear and are taken away only out of the camera's sight; each walks its
// pavement to the next corner and picks its way on at random, round the corner or over a
// zebra crossing, where it waits at the kerb until no car is coming. A car heading at one
// makes it step out of the way; while one is on the road, traffic stops for it.

#include <memory>
#include <vector>

#include "content/pedestrians/camera_sight.h"
#include "content/pedestrians/walk_network.h"
#include "platform/physics/physics.h"
#include "platform/runtime/random.h"
#include "platform/scene/scene.h"

namespace kb::content {

class Pedestrian;
class TrafficManager;
struct PedestrianModels;

class PedestrianManager : public Behaviour {
  KB_BEHAVIOUR(PedestrianManager)

 public:
  /// Pedestrians to keep walking (set from the quality level or the command line).
  int density = 0;
  /// Follow the graphics quality level when it changes (unless the number was forced).
  bool followQuality = false;
  /// The walks (the city's unless a fixture sets them).
  std::shared_ptr<WalkNetwork> network;
  /// The traffic they wait for at the crossings, and that stops for them there.
  Ref<TrafficManager> traffic;
  /// Pedestrians stand at least this far from the camera when they appear, at most `range`,
  /// where it cannot see them: out of its view, or behind a building.
  float nearest = 30.0f, range = 120.0f;
  /// Pedestrians farther than this from the camera and out of its sight are taken away.
  float recycleRange = 140.0f;
  /// Pedestrians this far behind the camera are taken away too.
  float behindRange = 60.0f;
  /// Walking paces, m/s.
  float slowest = 1.1f, fastest = 1.6f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  /// Puts a pedestrian on a walk, `along` metres from its start, going to its end or
  /// back to its start, `keepRight` metres right of the pavement's middle (the manager
  /// does this out of the camera's sight).
  Pedestrian& Spawn(int walk, float along, bool forward, float keepRight = 0.3f);

  const std::vector<Ref<Pedestrian>>& pedestrians() const { return people_; }
  int spawned() const { return spawned_; }
  int recycled() const { return recycled_; }
  const CameraSight& sight() const { return sight_; }
  /// Where the pedestrians on the road stand now (cars stop for them).
  const std::vector<Vector3>& onRoad() const { return onRoad_; }

 private:
  bool TrySpawn();
  void Step(Pedestrian& p, float dt);
  /// Whether a car is on the crossing or coming to it.
  bool CarComing(int walk) const;
  /// Steps out of the way of the player's car; returns true while it is on its way at one.
  bool Dodge(Pedestrian& p, float dt);
  /// Never inside the player's car: out of it by the nearest side.
  void KeepClear(Pedestrian& p, const Vector3& base);
  void Pose(Pedestrian& p, float walked);
  Random& Rng();

  std::shared_ptr<const PedestrianModels> models_;
  std::vector<Ref<Pedestrian>> people_;
  std::vector<Vector3> positions_, onRoad_;
  /// Corners near enough to the camera for their walks to pass within `range`.
  std::vector<int> nearCorners_;
  CameraSight sight_;
  Ref<GameObject> player_;
  Ref<Rigidbody> playerBody_;
  float settled_ = 0, refreshClock_ = 0;
  Random rng_;
  bool rngReady_ = false;
  int spawned_ = 0, recycled_ = 0;
};

}  // namespace kb::content
