/*
 * Keeps each object's local pose as the stored truth and works out world values from it on demand.
 * Every local setter ends in touch(), which takes a new number from one shared counter; cached
 * world matrices and rotations stay valid while version() and the parent are the same. World
 * setters convert into the parent's space and then go through the local setters, so they are
 * stamped too. SetParent() updates both ends of the link, the child's parent and the parent's
 * child list, which must agree.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <atomic>
#include <sstream>

#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/required.h"

namespace kb {

namespace {
// One counter for all transforms: a transform's version is the newest stamp on it or
// on any ancestor, so a move anywhere up the chain shows as a change below.
std::atomic<uint64_t> g_stamp{0};
}  // namespace

// Stamps go up the tree only. Ancestors record the change in subtreeVersion_, while descendants
// are not written to and notice the move when version() climbs past this transform.
void Transform::touch() {
  localVersion_ = ++g_stamp;
  for (Transform* t = this; t; t = t->parent_) t->subtreeVersion_ = localVersion_;
}

uint64_t Transform::latestVersion() {
  // The relaxed load reads the number alone and orders no other memory between threads.
  return g_stamp.load(std::memory_order_relaxed);
}

// The largest stamp on the chain wins: with 5 here, 9 on the parent and 2 on the root the result
// is 9, and moving the root next makes it at least 10.
uint64_t Transform::version() const {
  uint64_t v = localVersion_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
  return v;
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(const Quaternion& q) {
  // Normalizing on every store keeps rounding errors from building up over repeated Rotate()
  // calls.
  localRotation_ = q.normalized();
  touch();
}
void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  touch();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  const uint64_t v = version();
  // The parent is compared as well because a version alone can match under two parents: an own
  // stamp of 9 hides parent stamps of 3 and 5 alike.
  if (world_.rotationAt == v && world_.rotationParent == parent_) return world_.rotation;
  Quaternion q = localRotation_;
  // Each ancestor multiplies from the left, ending with the root. Scales take no part, so a
  // stretched parent does not disturb the rotation.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  world_.rotation = q;
  world_.rotationAt = v;
  world_.rotationParent = parent_;
  return q;
}

void Transform::setRotation(const Quaternion& q) {
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted world rotation.
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis: a local scale of 3 under a parent scaled by 2 gives 6.
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
  return s;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  Quaternion r = Quaternion::Euler(euler);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
  Quaternion r = Quaternion::AngleAxis(degrees, axis);
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
  // A local step is rotated but not scaled, so its length is in world units even under a scaled
  // parent.
  setPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const uint64_t v = version();
  if (world_.matrixAt == v && world_.matrixParent == parent_) return world_.matrix;
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The recursion fills or reuses the cache of each ancestor on the way, so siblings read later
  // share that work.
  if (parent_) m = parent_->localToWorldMatrix() * m;
  world_.matrix = m;
  world_.matrixAt = v;
  world_.matrixParent = parent_;
  return m;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return localToWorldMatrix().MultiplyPoint(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return worldToLocalMatrix().MultiplyPoint(p);
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  return localToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

// The search starts at this transform itself, so an object counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuses a link that would close a loop, including an object put under itself; the upward walks
  // in this class would otherwise never end.
  if (parent && parent->IsChildOf(*this)) {
    log::Error("SetParent: '" + gameObject().name() + "' cannot be put under its own child '" +
               parent->gameObject().name() + "'");
    return;
  }
  // The world pose has to be read before the links change, since all three values depend on the
  // current parent.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // What the old parent holds has changed too.
    const uint64_t stamp = ++g_stamp;
    // The touch() at the end climbs only the new chain, so the old ancestors must be stamped here,
    // while parent_ still points to them.
    for (Transform* t = parent_; t; t = t->parent_) t->subtreeVersion_ = stamp;
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis where the parent's
    // scale is zero takes the world value undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  // Without worldPositionStays no setter has run, yet the world pose follows the new parent, so a
  // stamp is still needed.
  touch();
  gameObject().engine().propagateActive(gameObject());
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    std::ostringstream msg;
    msg << "GetChild(" << index << ") on '" << gameObject().name() << "', which has "
        << childCount() << " children";
    throw MissingReference(msg.str());
  }
  return *children_[index];
}

Ref<Transform> Transform::Require(const std::string& path, std::source_location where) const {
  Transform* t = Find(path);
  if (!t)
    ReportMissingRequired("'" + gameObject().name() + "'", "it has no child \"" + path + "\"",
                          where);
  return Ref<Transform>(t);
}

// Goes down one level per name and takes the first live child that matches, without backtracking:
// for "A/B" with two children called A, only the first is searched for B.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  // The limit includes path.size(), so an empty path or a trailing slash still looks up one empty
  // name, which normally finds nothing.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (!c->destroyed() && c->gameObject().name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts positions with this child already taken out, so among three children any
  // index above 2 puts it last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace kb
