#pragma once
// The driving scene's designer data (data/levels.json): the ten career levels with their
// start points, objectives, time limits, checkpoint chains or chases, and fail zones, and
// the free-drive map's jobs (two checkpoint runs, pick-and-drop, the car chase) with its
// coins, speed traps and fail zones.
//
// Positions in the file are [x, z] on the map (metres); headings are degrees (0 north,
// 90 east). The loader gives each position the height its use needs: car poses stand
// at placement::kCarHeight (the car's root, just above its resting height), coins at
// kCoinHeight, and everything else (gates, starters, stops, traps, zones) on the road.
//
// A broken file is refused with one error line naming the file, line and column.

#include <optional>
#include <string>
#include <vector>

#include "content/world/pose.h"
#include "platform/math/math.h"

namespace kb::content {

namespace placement {
/// Height of a car's root where the data puts a car.
inline constexpr float kCarHeight = 0.2f;
/// Height of the road surface (gates, starters, stops and zones stand on it).
inline constexpr float kGroundHeight = 0.03f;
/// Height of a coin's middle.
inline constexpr float kCoinHeight = 1.0f;
/// Trigger boxes, x across, y up, z along the pose's heading. A starter is big enough that a
/// car driving in at 30 km/h and braking once the offer shows stops inside it.
inline constexpr Vector3 kStarterSize{12, 4, 12};
inline constexpr Vector3 kParkingStopSize{2.6f, 3, 5.2f};
inline constexpr Vector3 kSpeedTrapSize{11, 4, 2};
/// Fail zones are this tall.
inline constexpr float kFailZoneHeight = 3;
/// Metres round a career fail zone where the car, leaving the road towards it, is warned.
inline constexpr float kFailZoneWarningMargin = 14;
}  // namespace placement

/// A checkpoint run offered by a job starter in the free map.
struct CheckpointJob {
  std::string name;
  bool timed = false;
  float timeLimit = 0;
  Pose starter;
  /// Where the car is put when the job starts.
  Pose playerPosition;
  std::vector<Pose> checkpoints;
};

struct PickDropJob {
  Pose starter;
  /// The pick-up and drop-off stops: a parking bay each, facing the way a car parks.
  /// The car stands in the bay during each cutscene (pickupCar, dropoffCar).
  Pose pickup, dropoff;
  Pose pickupCar, dropoffCar;
};

struct ChaseJob {
  Pose starter;
  Pose playerPosition;
  /// The fleeing car's first pose, and its route (on the right-hand lanes).
  Pose carStart;
  std::vector<Vector3> route;
  bool loop = true;
  /// Metres per second and the radius of the route's corners.
  float speed = 15;
  float turnRadius = 7;
  float timeLimit = 12000;
};

struct SpeedTrap {
  Pose pose;
  /// km/h the car must reach.
  float minSpeed = 60;
  int reward = 100;
};

struct FailZone {
  std::string name;
  Pose pose;
  /// Across and along the pose's heading, metres.
  Vector2 size;
};

/// What a career level asks of the player.
enum class LevelKind {
  /// Drive a chain of checkpoints, timed or not.
  Checkpoints,
  /// Catch the fleeing car before the chase's own countdown runs out.
  Chase,
};

/// One career level.
struct CareerLevel {
  std::string name;
  /// Shown on the objective panel.
  std::string objective;
  /// Where the car is put (its root's pose).
  Pose start;
  LevelKind kind = LevelKind::Checkpoints;
  /// A timed checkpoint level (a chase keeps its own countdown and is never "timed").
  bool timed = false;
  /// Timer units, 60 per second; 0 when untimed.
  float timeLimit = 0;
  /// The checkpoint counter's total (equals checkpoints.size()); 0 for a chase.
  int checkpointTotal = 0;
  /// The chain in driving order, each gate turned to face the way the car arrives; empty
  /// for a chase.
  std::vector<Pose> checkpoints;
  /// A chase level's fleeing car and its route; the chase starts once the objective is
  /// confirmed, with the player's car where it stands (`starter` is not used).
  ChaseJob chase;
  /// Areas that fail the level when the car drives into them.
  std::vector<FailZone> failZones;
};

struct FreeMap {
  /// Where free drive begins.
  Pose start;
  /// The untimed run first, then the timed one.
  std::vector<CheckpointJob> checkpointJobs;
  PickDropJob pickDrop;
  ChaseJob chase;
  std::vector<Vector3> coins;
  std::vector<SpeedTrap> speedTraps;
  std::vector<FailZone> failZones;
};

struct LevelTable {
  std::vector<CareerLevel> career;
  FreeMap free;
};

/// Reads a level table file; nothing (and one error line) when it is missing or broken.
std::optional<LevelTable> LoadLevelTable(const std::string& path);
/// The same from text; `source` names it in the error line.
std::optional<LevelTable> ParseLevelTable(const std::string& text, const std::string& source);
/// The game's own level table, data/levels.json.
std::string ShippedLevelTablePath();

}  // namespace kb::content
