#pragma once

#include "platform/physics/collider.h"

namespace kb {

/// A box centred on center(), aligned with the object's axes.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  const char* typeName() const override { return "BoxCollider"; }
  /// Full edge lengths in metres before the object's scale (default 1, 1, 1).
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& s);

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace kb
