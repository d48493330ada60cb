#pragma once
// The physics layers that keep traffic out of the missions: traffic cars sit on "Traffic",
// the missions' triggers (checkpoints, starters, stops, pickups, speed traps, fail zones,
// the chase's catch) on "Missions", and the two ignore each other. Cars of the traffic
// still meet the player's car, the walls and each other's surroundings.

namespace kb {
class Transform;
}

namespace kb::content {

inline constexpr int kTrafficLayer = 8;
inline constexpr int kMissionsLayer = 9;

/// Names both layers and makes them ignore each other (once per run is enough, more is
/// harmless); returns the traffic layer.
int TrafficLayer();
/// Puts every object under `root` (itself included) that carries a trigger on the
/// missions' layer.
void PutTriggersOnMissionsLayer(Transform& root);

}  // namespace kb::content
