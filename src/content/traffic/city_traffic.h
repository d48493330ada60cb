#pragma once
// The driving scene's traffic: the "Traffic" object with its manager, fed with the places
// the free map's and the career's jobs use, and the missions' triggers moved onto the layer
// traffic ignores.

namespace kb {
class Engine;
class Transform;
}  // namespace kb

namespace kb::content {

class TrafficManager;

/// Call once the free map and the career levels are built.
TrafficManager& AddCityTraffic(Engine& e, Transform& freeRoot, Transform& careerRoot);

}  // namespace kb::content
