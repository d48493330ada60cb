#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the
// ordered list of its children.

#include <source_location>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class Transform : public Component {
 public:
  const char* typeName() const override { return "Transform"; }

  // Local space (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

  // World space.
  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  /// World scale, ignoring any shear of rotated parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  /// Turns the object so that its forward points at `target` (world space).
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }
  /// Rotates by Euler angles (degrees), in local space by default or in world space.
  void Rotate(const Vector3& euler, bool worldSpace = false);
  void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
  void Translate(const Vector3& d, bool worldSpace = false);

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Local direction into world (rotation only) and back.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }
  /// Local vector into world with scale, and back.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when worldPositionStays (the default).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by index; throws MissingReference when out of range.
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or a path of names separated by '/'; nullptr when none.
  Transform* Find(const std::string& path) const;
  /// The descendant at `path` when it must be there: a handle, or an empty handle after one
  /// error line per calling site.
  Ref<Transform> Require(const std::string& path,
                         std::source_location where = std::source_location::current()) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  /// Bumped whenever this transform or an ancestor moves; renderers and physics read it.
  uint64_t version() const;
  /// The newest version of any transform: unchanged, nothing anywhere has moved.
  static uint64_t latestVersion();
  /// The newest stamp on this transform or anything below it (a child moved, came or went).
  uint64_t subtreeVersion() const { return subtreeVersion_; }

 private:
  friend class Engine;
  friend class GameObject;
  void touch();
  /// World pose as last worked out, with the version and parent it was worked out for:
  /// still objects (most of a scene) and repeated reads in one frame reuse it.
  struct WorldCache {
    Matrix4x4 matrix;
    Quaternion rotation;
    uint64_t matrixAt = ~0ull, rotationAt = ~0ull;
    const Transform* matrixParent = nullptr;
    const Transform* rotationParent = nullptr;
  };
  mutable WorldCache world_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t localVersion_ = 0;
  uint64_t subtreeVersion_ = 0;
};

}  // namespace kb
