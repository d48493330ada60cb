#pragma once
// Base of the shapes that take part in physics. A collider on an object with a Rigidbody
// (or below one) moves with that body; a collider without one is static, and becomes a
// kinematic mover (pushing bodies it meets) from the first step in which its transform
// moves. A trigger only reports enter and exit and never pushes.
//
// What the game sees of a collider is its object, tag and layer: contacts, trigger calls
// and casts name the collider, and calls go to the behaviours on the collider's object
// and, when it moves with a body, on the body's object as well.

#include <cstdint>
#include <string>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class Physics;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh, Wheel };

  ~Collider() override;
  const char* typeName() const override { return "Collider"; }
  Shape shape() const { return shape_; }

  /// A trigger reports overlaps (OnTriggerEnter / OnTriggerExit) and never collides.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  /// Centre of the shape in the object's local space (scaled with the object).
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& c);
  /// Surface friction (0 = ice, 1 = rubber on tarmac). Default 0.6.
  float friction() const { return friction_; }
  void setFriction(float f);
  /// Bounciness 0..1. Default 0.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  /// The body this collider moves with: the nearest Rigidbody on this object or an
  /// ancestor, or nullptr for a collider that is static or moved by its transform.
  Rigidbody* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  int layer() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Collider(Shape s) : shape_(s) {}
  /// The shape's size changed: rebuild it before the next step or cast.
  void ShapeChanged();

 private:
  friend class Physics;
  friend class BulletWorld;
  void Unregister();
  Shape shape_;
  bool isTrigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  Physics* physics_ = nullptr;  // set while registered
  uint64_t id_ = 0;             // registration order: world build order and event order
};

}  // namespace kb
