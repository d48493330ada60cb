#pragma once

#include "platform/physics/collider.h"

namespace kb {

/// A capsule (cylinder with round ends) centred on center(), along one local axis.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  const char* typeName() const override { return "CapsuleCollider"; }
  /// Metres, default 0.5.
  float radius() const { return radius_; }
  void setRadius(float r);
  /// Total length including both round ends, metres, default 2 (never less than 2 radii).
  float height() const { return height_; }
  void setHeight(float h);
  /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace kb
