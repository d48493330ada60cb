#pragma once
// The arrow over the car that points the way to the active checkpoint: straight at it, or,
// given a way to plan a route along the roads, down the road that route takes (a point a
// little way along it), kept level.

#include <functional>
#include <vector>

#include "platform/scene/scene.h"

namespace kb::game {

class CarArrow : public Behaviour {
  KB_BEHAVIOUR(CarArrow)

 public:
  Ref<GameObject> target;
  /// Plans a route of points along the roads from one place to another; unset: straight.
  std::function<std::vector<Vector3>(const Vector3& from, const Vector3& to)> planRoute;
  /// How far along the route the arrow looks, metres.
  float lookAhead = 14.0f;
  /// Seconds between two plans of the route while the target stays the same.
  float replanSeconds = 0.5f;

  void Start() override;
  void Update() override;

  /// The point the arrow turned to this frame.
  const Vector3& aim() const { return aim_; }

 private:
  /// The point `lookAhead` metres along the route from where it passes nearest the arrow
  /// (the route's end when that is nearer).
  Vector3 AlongRoute() const;

  std::vector<Vector3> route_;
  const GameObject* routeTarget_ = nullptr;
  float plannedAt_ = -1000;
  Vector3 aim_;
};

}  // namespace kb::game
