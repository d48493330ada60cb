#pragma once

#include "platform/physics/collider.h"

namespace kb {

/// A sphere centred on center(); scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  const char* typeName() const override { return "SphereCollider"; }
  /// Metres, default 0.5.
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  float radius_ = 0.5f;
};

}  // namespace kb
