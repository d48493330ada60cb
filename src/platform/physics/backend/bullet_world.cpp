/*
 * Runs the game's rigid bodies and colliders on a Bullet world. Adding, removing or changing a
 * component only marks it dirty; Build later turns the marks into proxies, one per body with its
 * colliders as a compound, or one per free-standing collider. Sync builds and then follows moved
 * transforms, and runs before each step and before a ray that could hit something. Step hands
 * forces and mover speeds to Bullet, simulates, writes the poses of dynamic bodies back to their
 * transforms and gathers touch events, which wait until TakeEvents.
 */
#include "platform/physics/backend/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/physics/backend/proxy.h"
#include "platform/physics/backend/wheel_solver.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {

// Broadphase groups. Two objects meet when each one's group is in the other's mask:
// bodies meet everything; transform-moved colliders meet bodies and triggers; static
// colliders meet bodies and moving triggers; two things that stand still never meet.
enum Group : int {
  kDynamic = 1,
  kKinematic = 2,
  kStatic = 4,
  kTriggerStatic = 8,
  kTriggerMoving = 16,
};

// The table must stay symmetric, since both sides have to accept a pair: kStatic lists
// kTriggerMoving, and the mask of kTriggerMoving lists kStatic. A group added on one side alone
// would never meet anything.
int MaskOf(int group) {
  switch (group) {
    case kDynamic:
      return kDynamic | kKinematic | kStatic | kTriggerStatic | kTriggerMoving;
    case kKinematic:
      return kDynamic | kTriggerStatic | kTriggerMoving;
    case kStatic:
      return kDynamic | kTriggerMoving;
    case kTriggerStatic:
      return kDynamic | kKinematic | kTriggerMoving;
    default:
      return kDynamic | kKinematic | kStatic | kTriggerStatic | kTriggerMoving;
  }
}

/// Bullet keeps a pool of contact manifolds and of pair algorithms, 4096 each unless
/// told (some 4 MB); the city's moving bodies touch a few dozen pairs at a time, and past
/// the pool Bullet allocates more as it needs them.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

/// The layer of what a proxy stands for: a body's object, or a free-standing collider's.
int LayerOf(const btBroadphaseProxy* bp) {
  // The route from a broadphase entry to the game is its collision object, then that object's user
  // pointer, then the Proxy. An object without a proxy counts as layer 0.
  auto* obj = static_cast<const btCollisionObject*>(bp->m_clientObject);
  auto* p = obj ? static_cast<const Proxy*>(obj->getUserPointer()) : nullptr;
  if (!p) return 0;
  if (p->body) return p->body->gameObject().layer();
  if (p->single) return p->single->gameObject().layer();
  return 0;
}

/// Pairs meet by their groups (above) unless their layers ignore each other.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // With a filter callback installed Bullet no longer tests groups and masks itself, so both
    // directions are tested here.
    const bool groups = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                        (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return groups && !LayerMask::IgnoresCollision(LayerOf(a), LayerOf(b));
  }
};

/// A transform-moved collider that jumps farther than this in one step is placed there,
/// not swept (no push at absurd speed).
constexpr float kTeleportDistance = 5.0f;
constexpr float kPoseEpsilon = 1e-5f;
/// Steps over which the speed of a transform-moved collider is measured: movers that
/// change their transform every frame (60 Hz) and the physics (50 Hz) meet again after
/// five steps, so the speed comes out steady whichever loop moves them.
constexpr size_t kMoverWindow = 5;
/// A collision counts as over once its colliders have been apart for this many steps, so
/// a body shoved along by a mover, or settling after a landing, starts touching once.
constexpr int kCollisionGraceSteps = 3;

bool SamePose(const btTransform& a, const btTransform& b) {
  // Squared lengths are compared, so the tolerance is squared as well.
  if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // A quaternion and its negative are the same rotation, so the dot product may come out near 1 or
  // near -1; the absolute value accepts both.
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

bool SameScale(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

std::string Where(const Component& c) {
  return std::string(c.typeName()) + " on '" + c.gameObject().name() + "'";
}

/// Linear drag per second -> Bullet's damping factor for a step of dt.
float Damping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // Bullet multiplies the speed by (1 - damping)^dt each step. Solving for a factor of 1 / (1 +
  // drag * dt) gives this. Drag 1 at dt 0.02 yields a damping of about 0.63, and each step then
  // keeps 1 / 1.02, about 98 percent of the speed. The result depends on dt, so Step sets it again
  // when dt changes.
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

/// The Bullet shape of one collider at a given world scale; nullptr (logged) when it
/// cannot be built. `volume` gets the shape's volume in m³.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& scale,
                                            std::unique_ptr<btTriangleMesh>& meshOut,
                                            float& volume) {
  // Boxes, spheres and capsules need positive sizes, so a mirrored scale loses its sign here. The
  // mesh case uses the signed scale instead, which keeps a mirrored mesh mirrored.
  const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const Vector3 size = static_cast<const BoxCollider&>(c).size();
      // Half sizes of at least 1 mm, so a flat box still has some volume.
      btVector3 half(std::max(1e-3f, std::fabs(size.x * s.x) * 0.5f),
                     std::max(1e-3f, std::fabs(size.y * s.y) * 0.5f),
                     std::max(1e-3f, std::fabs(size.z * s.z) * 0.5f));
      auto box = std::make_unique<btBoxShape>(half);
      // The margin lies inside the box and shrinks with its thinnest side: a half size of 0.05
      // gives 0.01 instead of the usual 0.04.
      box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
      volume = 8.0f * half.x() * half.y() * half.z();
      return box;
    }
    case Collider::Shape::Sphere: {
      // A sphere cannot stretch, so the largest axis scale sets its radius.
      const float r = std::max(
          1e-3f, static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z}));
      volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
      return std::make_unique<btSphereShape>(r);
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cap.direction(), 0, 2);
      const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      // The radius follows the larger of the two scales across the axis, the height the scale
      // along it.
      const float across =
          axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      const float r = std::max(1e-3f, cap.radius() * across);
      // The collider's height includes both caps while Bullet wants only the part between the cap
      // centres. Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0, which is
      // a sphere.
      const float cyl = std::max(0.0f, cap.height() * along - 2.0f * r);
      volume = Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case Collider::Shape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c).mesh();
      if (!mesh || mesh->indices.empty()) {
        log::ErrorOnce("mesh-empty:" + c.gameObject().name(),
                       Where(c) + " has no triangles; give it a mesh with setMesh");
        return nullptr;
      }
      if (mesh->indices.size() % 3 != 0) {
        log::ErrorOnce("mesh-count:" + c.gameObject().name(),
                       Where(c) + ": the index count " + std::to_string(mesh->indices.size()) +
                           " is not a multiple of 3; the mesh is left out");
        return nullptr;
      }
      // Bullet reads vertices through these indices without a check, so each one is tested before
      // the mesh is built.
      for (uint32_t i : mesh->indices)
        if (i >= mesh->vertices.size()) {
          log::ErrorOnce("mesh-index:" + c.gameObject().name(),
                         Where(c) + ": index " + std::to_string(i) + " is past the " +
                             std::to_string(mesh->vertices.size()) +
                             " vertices; the mesh is left out");
          return nullptr;
        }
      auto tm = std::make_unique<btTriangleMesh>(true, false);
      tm->preallocateVertices(static_cast<int>(mesh->vertices.size()));
      tm->preallocateIndices(static_cast<int>(mesh->indices.size()));
      // Duplicates are kept (the `false`), because merging vertices would shift the numbers that
      // the indices refer to.
      for (const Vector3& v : mesh->vertices)
        tm->findOrAddVertex(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
      for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        tm->addTriangleIndices(static_cast<int>(mesh->indices[i]),
                               static_cast<int>(mesh->indices[i + 1]),
                               static_cast<int>(mesh->indices[i + 2]));
      volume = 0;
      auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
      // The shape only points at the triangle data, so the caller has to keep meshOut alive as
      // long as the shape.
      meshOut = std::move(tm);
      return shape;
    }
    // Wheels get no shape; BuildBody lists them on their body's proxy, and Step passes that proxy
    // to WheelSolver.
    case Collider::Shape::Wheel:
      break;
  }
  return nullptr;
}

// What the world knows of one registered collider. The owner is a cached answer: Build compares it
// with a fresh FindOwner and rebuilds on a difference.
struct ColliderInfo {
  uint64_t id = 0;
  Rigidbody* owner = nullptr;  // the body it belongs to, as of the last build
  Proxy* proxy = nullptr;      // its own proxy, or the owner's
  bool dirty = true;           // must be (re)placed at the next build
  bool moved = false;          // free-standing and moved by its transform at least once
};

// What the world knows of one registered body. The proxy is null until the first build and
// survives later rebuilds, only its contents being replaced.
struct BodyInfo {
  uint64_t id = 0;
  Proxy* proxy = nullptr;
  bool dirty = true;
  Vector3 seedVelocity;  // speed of the colliders it took over, for a fresh body
  bool seeded = false;
};

// One touching pair, kept from step to step. Gather compares the old set with the new one to tell
// a start from a continuing touch.
struct Touch {
  bool trigger = false;
  int missing = 0;        // steps the pair has not been touching (collisions get a short grace)
  Collider* a = nullptr;  // lower id
  Collider* b = nullptr;
};

using PairKey = std::pair<uint64_t, uint64_t>;

}  // namespace

// Where the Bullet object belongs for the current transform. A body's object sits at its centre of
// mass, so that offset is turned and added; a single collider's object sits at the collider's
// centre.
btTransform Proxy::TargetPose() const {
  if (body) {
    btTransform t = PoseOf(*follow);
    t.setOrigin(t(com));
    return t;
  }
  return btTransform(ToBt(follow->rotation()), ToBt(follow->TransformPoint(single->center())));
}

struct BulletWorld::State {
  // The order of these members matters: the world holds pointers to the four before it, and
  // members are destroyed in reverse order, so they outlive it.
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter layerFilter;

  // Maps ordered by id give the loops a fixed order that does not depend on memory addresses.
  // Lookups by component use the hash maps beside them, and the two must be changed together.
  std::map<uint64_t, Collider*> colliders;
  std::unordered_map<const Collider*, ColliderInfo> colliderInfo;
  std::map<uint64_t, Rigidbody*> bodies;
  std::unordered_map<const Rigidbody*, BodyInfo> bodyInfo;
  // Keyed by collider id for free-standing colliders and by body id for bodies. Both share this
  // map, so a collider and a body must not have the same id.
  std::map<uint64_t, std::unique_ptr<Proxy>> proxies;
  // The proxies in id order, and those that can move (bodies, transform-moved colliders),
  // kept as flat lists for the per-step loops.
  std::vector<Proxy*> all, moving;
  // Colliders that never moved, by the parent they stand under (most of a city), looked at
  // only when something in or above that parent changed since they were last looked at;
  // everything else is looked at one by one.
  struct StillGroup {
    Ref<Transform> parent;
    uint64_t seen = 0;
    bool looked = false;  // looked at once since grouped
    std::vector<Proxy*> members;
  };
  std::vector<StillGroup> still;
  std::vector<Proxy*> loose;
  bool listsDirty = true;
  // Starts at a value that no real version is expected to have, so the first Sync does follow.
  uint64_t followedAt = ~0ull;  // the newest transform version when they were last followed
  bool dirty = false;
  // The layers that hold any collider (solid ones apart), for casts to skip the tree walk
  // when nothing they could hit is in the world; refreshed when colliders or layers change.
  int solidLayers = 0, anyLayers = 0;
  bool layersDirty = true;
  uint64_t layersAt = ~0ull;

  // Pairs touching as of the last step, lower id first in the key.
  std::map<PairKey, Touch> touching;
  std::vector<PhysicsEvent> events;
  float dt = 0.02f;
  Vector3 gravity{0, -9.81f, 0};

  State() {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&layerFilter);
    // Static objects keep their bounds unless we move them.
    world.setForceUpdateAllAabbs(false);
    // Marks Bullet's warning about two non-dynamic objects meeting as already given. Such pairs
    // are wanted here, for example a moving platform inside a standing trigger.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() |
                                  btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
  }

  // -- helpers ---------------------------------------------------------------------------

  Rigidbody* FindOwner(const Collider& c) const {
    // The nearest registered body wins, starting at the collider's own object and going up. A
    // destroyed body is passed over, and the search goes on above it.
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
          if (!rb->destroyed() && bodyInfo.count(rb)) return rb;
    return nullptr;
  }

  void AddToWorld(Proxy& p) {
    p.group = p.group ? p.group : kStatic;
    world.addRigidBody(p.object.get(), p.group, MaskOf(p.group));
    p.inWorld = true;
    // This comes after adding, because Bullet puts static objects to sleep when they are added. It
    // skips pairs in which both sides sleep, so a trigger stays awake to keep noticing a body that
    // dozes off inside it.
    if (p.motion == Proxy::Motion::Kinematic || p.trigger ||
        (p.motion == Proxy::Motion::Dynamic && !p.wheels.empty()))
      p.object->forceActivationState(DISABLE_DEACTIVATION);
  }

  void RemoveFromWorld(Proxy& p) {
    if (p.inWorld) world.removeRigidBody(p.object.get());
    p.inWorld = false;
  }

  // The object leaves the world before it is freed, as Bullet holds a plain pointer to it. The
  // flat lists hold plain pointers to proxies too, so they must be rebuilt before they are next
  // walked.
  void DestroyProxy(uint64_t id) {
    auto it = proxies.find(id);
    if (it == proxies.end()) return;
    RemoveFromWorld(*it->second);
    proxies.erase(it);
    listsDirty = true;
  }

  // Rebuilds the flat lists from the proxies when something was added, removed or began to move.
  // Static single colliders are grouped under their parent; everything else, those without a
  // parent included, goes to `loose`.
  void Lists() {
    if (!listsDirty) return;
    listsDirty = false;
    all.clear();
    moving.clear();
    still.clear();
    loose.clear();
    std::unordered_map<const Transform*, size_t> groupOf;
    for (auto& [id, p] : proxies) {
      all.push_back(p.get());
      if (p->body || p->motion != Proxy::Motion::Static) moving.push_back(p.get());
      Transform* parent = p->follow ? p->follow->parent() : nullptr;
      if (!p->single || p->motion != Proxy::Motion::Static || !parent) {
        loose.push_back(p.get());
        continue;
      }
      auto [it, fresh] = groupOf.try_emplace(parent, still.size());
      // A new group starts as not looked at, so its members are followed once even if their parent
      // has not changed.
      if (fresh) still.push_back({Ref<Transform>(parent), 0, false, {}});
      still[it->second].members.push_back(p.get());
    }
  }

  // Forgets the pairs of a removed collider without an event, so Gather will raise no TriggerExit
  // for them.
  void Purge(uint64_t id) {
    for (auto it = touching.begin(); it != touching.end();)
      it = (it->first.first == id || it->first.second == id) ? touching.erase(it) : std::next(it);
  }

  uint64_t IdOf(const Collider* c) const {
    auto it = colliderInfo.find(c);
    return it == colliderInfo.end() ? 0 : it->second.id;
  }

  // -- building ----------------------------------------------------------------------------

  /// A collider standing on its own: static, a trigger, or moved by its transform.
  void BuildSingle(Collider& c, ColliderInfo& info) {
    // Starts from nothing each time. If the shape cannot be built, the collider is left without a
    // proxy and takes no part until it is marked again.
    DestroyProxy(info.id);
    info.proxy = nullptr;
    auto p = std::make_unique<Proxy>();
    p->id = info.id;
    p->single = &c;
    p->follow = &c.transform();
    p->trigger = c.isTrigger();
    p->scale = c.transform().lossyScale();
    float volume = 0;
    p->shape = MakeShape(c, p->scale, p->mesh, volume);
    if (!p->shape) return;
    // An owner here means a trigger carried by a body. `moved` lives in ColliderInfo, so a rebuild
    // does not turn a collider that has moved back into a static one.
    const bool moving = info.owner != nullptr || info.moved;
    p->motion = moving ? Proxy::Motion::Kinematic : Proxy::Motion::Static;
    p->group =
        p->trigger ? (moving ? kTriggerMoving : kTriggerStatic) : (moving ? kKinematic : kStatic);
    // Mass 0 makes Bullet treat the object as static; the flags below turn a moving one into a
    // kinematic.
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p->shape.get());
    ci.m_friction = c.friction();
    ci.m_restitution = c.bounciness();
    p->object = std::make_unique<btRigidBody>(ci);
    int flags = p->object->getCollisionFlags();
    if (moving)
      flags =
          (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p->object->setCollisionFlags(flags);
    const btTransform pose = p->TargetPose();
    p->object->setWorldTransform(pose);
    p->object->setInterpolationWorldTransform(pose);
    // Must be set before AddToWorld: Bullet can ask LayerFilter about pairs while adding, and the
    // layer is found through this pointer.
    p->object->setUserPointer(p.get());
    // The pose above matches this version, so Follow skips the collider until its transform
    // changes.
    p->version = c.transform().version();
    AddToWorld(*p);
    info.proxy = p.get();
    proxies[info.id] = std::move(p);
    listsDirty = true;
  }

  /// A body and every collider that moves with it, as one compound.
  void BuildBody(Rigidbody& rb, BodyInfo& bi) {
    // A rebuild keeps the Proxy itself and replaces what is in it, so pointers to it in the lists
    // and in ColliderInfo stay valid.
    Proxy* p = bi.proxy;
    const bool fresh = !p;
    if (fresh) {
      auto up = std::make_unique<Proxy>();
      up->id = bi.id;
      up->body = &rb;
      p = up.get();
      proxies[bi.id] = std::move(up);
      bi.proxy = p;
      listsDirty = true;
    }
    // Taken out first, since the object and the shape that Bullet points at are replaced below.
    RemoveFromWorld(*p);
    p->follow = &rb.transform();
    // These lists run in parallel: index i is the same collider in children, childLocal,
    // childVersions and childScale, and the same shape in parts. Each skip below must come before
    // the first push, or they fall out of step.
    p->children.clear();
    p->childLocal.clear();
    p->childVersions.clear();
    p->childScale.clear();
    p->wheels.clear();

    const btTransform bodyPose = PoseOf(rb.transform());
    // Child poses are stored relative to the body, so moving the whole body leaves them unchanged.
    const btTransform toBody = bodyPose.inverse();
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<float> volumes;
    for (auto& [id, c] : colliders) {
      ColliderInfo& info = colliderInfo[c];
      if (info.owner != &rb) continue;
      if (c->shape() == Collider::Shape::Wheel) {
        p->wheels.push_back(static_cast<WheelCollider*>(c));
        info.proxy = p;
        continue;
      }
      if (c->isTrigger()) continue;  // triggers stand on their own and follow the body
      if (c->shape() == Collider::Shape::Mesh) {
        log::ErrorOnce("mesh-body:" + c->gameObject().name(),
                       Where(*c) +
                           " is part of a Rigidbody; a triangle mesh cannot move with "
                           "a body, use boxes, spheres or capsules instead");
        continue;
      }
      std::unique_ptr<btTriangleMesh> unused;
      float volume = 0;
      auto shape = MakeShape(*c, c->transform().lossyScale(), unused, volume);
      if (!shape) continue;
      const btTransform world(ToBt(c->transform().rotation()),
                              ToBt(c->transform().TransformPoint(c->center())));
      p->children.push_back(c);
      p->childLocal.push_back(toBody * world);
      p->childVersions.push_back(c->transform().version());
      p->childScale.push_back(c->transform().lossyScale());
      // The floor keeps the weights below above zero even for a shape of millimetre size.
      volumes.push_back(std::max(volume, 1e-6f));
      parts.push_back(std::move(shape));
      info.proxy = p;
    }

    // Centre of mass: set by the game, or the volume-weighted centre of the shapes.
    btVector3 com(0, 0, 0);
    float totalVolume = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      // Sums position times volume. A shape of 1 m³ at x = 0 and one of 3 m³ at x = 2 give 6 / 4,
      // a centre at x = 1.5.
      com += p->childLocal[i].getOrigin() * volumes[i];
      totalVolume += volumes[i];
    }
    if (totalVolume > 0) com /= totalVolume;
    if (rb.comSet_) com = ToBt(rb.com_);
    p->com = com;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    btVector3 inertia(0, 0, 0);
    const float mass = rb.mass_;
    for (size_t i = 0; i < parts.size(); ++i) {
      btTransform local = p->childLocal[i];
      // The compound's origin is the centre of mass, because Bullet turns a body about its origin.
      // TargetPose adds the same offset and Step takes it off again.
      local.setOrigin(local.getOrigin() - com);
      compound->addChildShape(local, parts[i].get());
      // Inertia about the centre of mass: each shape's own, turned into the body's axes,
      // plus its offset (parallel axes); the body keeps only the diagonal.
      const float m = totalVolume > 0 ? mass * volumes[i] / totalVolume : 0;
      btVector3 own;
      parts[i]->calculateLocalInertia(m, own);
      const btMatrix3x3& R = local.getBasis();
      const btVector3 d = local.getOrigin();
      // The first part weights the shape's own moments by the squared rotation terms, the second
      // adds the offset. For 250 kg lying 1.5 m off along x that is 0 about x and 562.5 about y
      // and z.
      for (int k = 0; k < 3; ++k) {
        float rot = 0;
        for (int j = 0; j < 3; ++j) rot += R[k][j] * R[k][j] * own[j];
        inertia[k] += rot + m * (d.length2() - d[k] * d[k]);
      }
    }
    // A body without shapes still needs some inertia, or Bullet would treat it as unable to turn.
    // The floor on the next line does the same for single axes.
    if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
    for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-4f * mass);

    // The old object points at the old shape, so it goes before the shape is replaced.
    p->object.reset();  // rebuilt below, keeping its motion
    p->parts = std::move(parts);
    p->shape = std::move(compound);

    const btTransform pose = p->TargetPose();
    btRigidBody::btRigidBodyConstructionInfo ci(rb.isKinematic_ ? 0 : mass, nullptr, p->shape.get(),
                                                rb.isKinematic_ ? btVector3(0, 0, 0) : inertia);
    ci.m_startWorldTransform = pose;
    // A compound has one surface for all its parts; the collider with the lowest id provides it.
    if (!p->children.empty()) {
      ci.m_friction = p->children.front()->friction();
      ci.m_restitution = p->children.front()->bounciness();
    }
    ci.m_linearDamping = Damping(rb.drag_, dt);
    ci.m_angularDamping = Damping(rb.angularDrag_, dt);
    auto object = std::make_unique<btRigidBody>(ci);
    object->setUserPointer(p);
    object->setInterpolationWorldTransform(pose);
    if (rb.isKinematic_) {
      p->motion = Proxy::Motion::Kinematic;
      p->group = kKinematic;
      object->setCollisionFlags(
          (object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
          btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      p->motion = Proxy::Motion::Dynamic;
      p->group = kDynamic;
      object->setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
      if (!rb.useGravity_) object->setFlags(object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      // Fast cars against thin walls: sweep a sphere inside the smallest shape.
      float smallest = 1e9f;
      for (auto& part : p->parts) {
        btVector3 mn, mx;
        part->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 extent = mx - mn;
        smallest = std::min(smallest, extent[extent.minAxis()]);
      }
      // Left at its start value when there are no shapes, and then no sweep is set. With a
      // smallest side of 1 m the sweep begins above 0.5 m per step, which is 25 m/s at dt 0.02,
      // with a sphere of radius 0.4 m.
      if (smallest < 1e8f) {
        object->setCcdMotionThreshold(0.5f * smallest);
        object->setCcdSweptSphereRadius(0.4f * smallest);
      }
    }

    // Motion: kept across rebuilds; a fresh body takes what the game set, or the speed
    // its colliders were moving at.
    Vector3 v = rb.velocity_, w = rb.angularVelocity_;
    // A speed set by the game before the first build wins over the one taken from the colliders.
    if (!rb.velocitySet_ && fresh && bi.seeded) v = bi.seedVelocity;
    // The flag covers the time without a Bullet object. From here on the object holds the speed,
    // and the getters must read it from there.
    rb.velocitySet_ = false;
    if (!rb.isKinematic_) {
      object->setLinearVelocity(ToBt(v));
      object->setAngularVelocity(rb.freezeRotation_ ? btVector3(0, 0, 0) : ToBt(w));
    }
    bi.seeded = false;
    p->object = std::move(object);
    p->version = rb.transform().version();
    AddToWorld(*p);
    if (!rb.useGravity_) p->object->setGravity(btVector3(0, 0, 0));
    p->object->activate(true);
    bi.dirty = false;
  }

  /// Keeps the component's copy of the motion so a rebuild can carry it over.
  void SaveMotion(Rigidbody& rb) {
    auto it = bodyInfo.find(&rb);
    if (it == bodyInfo.end() || !it->second.proxy || !it->second.proxy->object) return;
    const btRigidBody& o = *it->second.proxy->object;
    // Saved right before BuildBody, which reads these two fields for the new object.
    rb.velocity_ = ToKb(o.getLinearVelocity());
    rb.angularVelocity_ = ToKb(o.getAngularVelocity());
  }

  // Works in two passes, and the order counts: the first settles each collider's owner and marks
  // the bodies affected, the second rebuilds those bodies from the owners just settled.
  void Build() {
    if (!dirty) return;
    dirty = false;
    // Who owns each collider now.
    for (auto& [id, c] : colliders) {
      ColliderInfo& info = colliderInfo[c];
      Rigidbody* owner = FindOwner(*c);
      if (owner == info.owner && !info.dirty) continue;
      // The former owner has to be rebuilt without this collider.
      if (info.owner && bodyInfo.count(info.owner)) bodyInfo[info.owner].dirty = true;
      if (owner) {
        BodyInfo& bi = bodyInfo[owner];
        bi.dirty = true;
        // A fresh body takes over the speed of the first collider it absorbs.
        auto pit = proxies.find(info.id);
        // Read before DestroyProxy below, because the speed is lost with the collider's own proxy.
        // Only a moving, solid collider hands its speed on, and only to a body that has no proxy
        // yet.
        if (!bi.proxy && !bi.seeded && pit != proxies.end() &&
            pit->second->motion == Proxy::Motion::Kinematic && !c->isTrigger()) {
          bi.seedVelocity = pit->second->stepVelocity;
          bi.seeded = true;
        }
      }
      info.owner = owner;
      info.dirty = false;
      // A trigger gets a proxy of its own even on a body; the body's compound holds solid shapes
      // only.
      const bool single = c->shape() != Collider::Shape::Wheel && (!owner || c->isTrigger());
      if (single) {
        BuildSingle(*c, info);
      } else {
        DestroyProxy(info.id);
        info.proxy = nullptr;
      }
      if (c->shape() == Collider::Shape::Wheel && !owner)
        log::WarningOnce("wheel-nobody:" + c->gameObject().name(),
                         Where(*c) + " has no Rigidbody on it or above it; it does nothing");
    }
    for (auto& [id, rb] : bodies) {
      BodyInfo& bi = bodyInfo[rb];
      if (!bi.dirty) continue;
      SaveMotion(*rb);
      BuildBody(*rb, bi);
    }
  }

  // -- following transforms ----------------------------------------------------------------

  void FollowTransforms() {
    Lists();
    // Taken before the groups are looked at, so a change made meanwhile has a newer version and is
    // not missed next time.
    const uint64_t now = Transform::latestVersion();
    for (StillGroup& g : still) {
      const Transform* parent = g.parent.get();
      if (!parent) {  // gone: group again next time, and look at each now
        listsDirty = true;
        for (Proxy* p : g.members) Follow(*p);
        continue;
      }
      // One comparison stands for every member of the group, which spares a visit to each still
      // collider.
      if (g.looked && parent->version() <= g.seen && parent->subtreeVersion() <= g.seen) continue;
      for (Proxy* p : g.members) {
        if (p->follow && p->follow->parent() != parent) listsDirty = true;  // moved elsewhere
        Follow(*p);
      }
      g.seen = now;
      g.looked = true;
    }
    for (Proxy* p : loose) Follow(*p);
  }

  /// Brings one proxy up to its transform.
  void Follow(Proxy& p) {
    if (!p.inWorld || !p.follow) return;
    const uint64_t v = p.follow->version();
    if (p.single) {
      if (v == p.version) return;
      p.version = v;
      // Scale is baked into the shape, so a new scale needs a rebuild rather than a move. Sync
      // calls Build again after following to do it.
      if (!SameScale(p.follow->lossyScale(), p.scale)) {
        MarkCollider(*p.single);
        return;
      }
      const btTransform target = p.TargetPose();
      const btTransform current = p.object->getWorldTransform();
      // A version can change although the pose does not; such a collider must not be taken for a
      // moving one.
      if (SamePose(target, current)) return;
      if (p.motion == Proxy::Motion::Static) {
        // First move: from now on it is moved kinematically and pushes what it meets.
        colliderInfo[p.single].moved = true;
        // The group is given to Bullet when an object is added, so changing it means leaving the
        // world and joining again.
        RemoveFromWorld(p);
        p.motion = Proxy::Motion::Kinematic;
        p.group = p.trigger ? kTriggerMoving : kKinematic;
        p.object->setCollisionFlags(
            (p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        p.object->setInterpolationWorldTransform(current);
        AddToWorld(p);
        listsDirty = true;
      }
      p.object->setWorldTransform(target);
      // Without earlier poses MoverSpeed finds no distance covered, and the jump counts as
      // standing still instead of a huge speed.
      if ((target.getOrigin() - current.getOrigin()).length() > kTeleportDistance) p.recent.clear();
      // Bounds are not refreshed for every object, and a ray may come before the next step, so the
      // new pose needs new bounds at once.
      world.updateSingleAabb(p.object.get());
      return;
    }
    // A body: its own object moved (teleport), or a child collider moved on it.
    bool childMoved = false;
    for (size_t i = 0; i < p.children.size(); ++i)
      if (p.children[i] && p.children[i]->transform().version() != p.childVersions[i])
        childMoved = true;
    if (v == p.version && !childMoved) return;
    p.version = v;
    Rigidbody& rb = *p.body;
    const btTransform toBody = PoseOf(rb.transform()).inverse();
    for (size_t i = 0; i < p.children.size(); ++i) {
      if (!p.children[i]) continue;
      const Collider& c = *p.children[i];
      p.childVersions[i] = c.transform().version();
      const btTransform world(ToBt(c.transform().rotation()),
                              ToBt(c.transform().TransformPoint(c.center())));
      // Compared relative to the body: a child that merely rode along matches its stored pose, and
      // only one shifted or scaled on the body causes a rebuild.
      if (!SamePose(toBody * world, p.childLocal[i]) ||
          !SameScale(c.transform().lossyScale(), p.childScale[i])) {
        bodyInfo[&rb].dirty = true;
        dirty = true;
      }
    }
    const btTransform target = p.TargetPose();
    const btTransform current = p.object->getWorldTransform();
    if (SamePose(target, current)) return;
    p.object->setWorldTransform(target);
    // Moves Bullet's earlier pose along as well. For a kinematic body MoverSpeed sets that pose
    // before the step.
    if (p.motion == Proxy::Motion::Dynamic) p.object->setInterpolationWorldTransform(target);
    if ((target.getOrigin() - current.getOrigin()).length() > kTeleportDistance) p.recent.clear();
    p.object->activate(true);
    world.updateSingleAabb(p.object.get());
  }

  /// Whether a cast with this mask could hit anything at all.
  bool MayHit(int layerMask, bool hitTriggers) {
    // The two masks are rebuilt only after a collider was added, removed or changed, or an object
    // changed its layer.
    if (layersDirty || layersAt != GameObject::layersVersion()) {
      layersDirty = false;
      layersAt = GameObject::layersVersion();
      solidLayers = anyLayers = 0;
      for (auto& [id, c] : colliders) {
        const int layer = c->layer();
        if (layer < 0 || layer > 31) continue;
        anyLayers |= 1 << layer;
        if (!c->isTrigger()) solidLayers |= 1 << layer;
      }
    }
    // With colliders on layers 0 and 3 the mask is 9; a cast for layer 5 asks with 32, and 9 & 32
    // is 0, so nothing can be hit.
    return (layerMask & (hitTriggers ? anyLayers : solidLayers)) != 0;
  }

  // Marks a collider for the next build, and its body too, as the collider is part of the
  // compound. The layer masks are marked even for an unregistered collider.
  void MarkCollider(Collider& c) {
    layersDirty = true;
    auto it = colliderInfo.find(&c);
    if (it == colliderInfo.end()) return;
    it->second.dirty = true;
    if (it->second.owner && bodyInfo.count(it->second.owner))
      bodyInfo[it->second.owner].dirty = true;
    dirty = true;
  }

  // Brings Bullet's world up to date with the scene. Building comes first, so that new components
  // have proxies before transforms are followed.
  void Sync() {
    Build();
    // Rays cast one after another with nothing moved between them need no new look.
    if (Transform::latestVersion() == followedAt) return;
    FollowTransforms();
    Build();  // shapes found changed while following
    followedAt = Transform::latestVersion();
  }

  // -- the step ----------------------------------------------------------------------------

  void Step(float stepDt) {
    if (stepDt <= 0) return;
    // Damping was worked out for the old dt, so a new step length needs new factors for each built
    // body.
    if (std::fabs(stepDt - dt) > 1e-6f) {
      dt = stepDt;
      for (auto& [id, rb] : bodies) {
        BodyInfo& bi = bodyInfo[rb];
        if (bi.proxy && bi.proxy->object)
          bi.proxy->object->setDamping(Damping(rb->drag_, dt), Damping(rb->angularDrag_, dt));
      }
    }
    Sync();
    // Sync may have added or dropped proxies, so the lists are refreshed before they are walked.
    Lists();
    for (Proxy* pp : moving) {
      Proxy& p = *pp;
      if (!p.body || !p.inWorld) continue;
      Rigidbody& rb = *p.body;
      if (p.motion == Proxy::Motion::Dynamic) {
        if (rb.force_ != Vector3{} || rb.torque_ != Vector3{}) {
          p.object->applyCentralForce(ToBt(rb.force_));
          p.object->applyTorque(ToBt(rb.torque_));
          p.object->activate();
        }
        // Speed before the collision is solved. Gather puts it in the event, because after the
        // step a car that hit a wall has already lost it.
        p.stepVelocity = ToKb(p.object->getLinearVelocity());
      }
      // Forces last one step. They are cleared for kinematic bodies as well, so they do not pile
      // up and strike when the body turns dynamic.
      rb.force_ = rb.torque_ = Vector3{};
    }
    for (Proxy* p : moving)
      if (p->inWorld && p->motion == Proxy::Motion::Kinematic) MoverSpeed(*p);
    for (Proxy* p : moving)
      if (p->body && p->inWorld && !p->wheels.empty()) WheelSolver::Solve(*p, world, dt);

    // Zero sub-steps makes Bullet take exactly one step of dt, with no time carried over to the
    // next call.
    world.stepSimulation(dt, 0, dt);

    for (Proxy* pp : moving) {
      Proxy& p = *pp;
      if (!p.inWorld) continue;
      if (p.motion != Proxy::Motion::Dynamic) {
        p.stepVelocity = ToKb(p.object->getLinearVelocity());
        continue;
      }
      // A sleeping body has not moved, so its transform and version are left alone.
      if (!p.object->isActive()) continue;
      btTransform pose = p.object->getWorldTransform();
      // From the centre of mass back to the object's origin: with the centre 0.5 m above it, an
      // upright body whose centre is at height 3.5 puts its object at 3.0.
      pose.setOrigin(pose(-p.com));
      p.follow->SetPositionAndRotation(ToKb(pose.getOrigin()), ToKb(pose.getRotation()));
      // Writing the pose gave the transform a new version. It is noted here, and for the children
      // below, so that Follow does not take the physics' own move for one made by the game.
      p.version = p.follow->version();
      for (size_t i = 0; i < p.children.size(); ++i)
        if (p.children[i]) p.childVersions[i] = p.children[i]->transform().version();
    }
    Gather();
  }

  /// The speed a kinematic object is moving at, measured over the last few steps, handed
  /// to Bullet through the pose it came from (Bullet derives the speed from the two).
  void MoverSpeed(Proxy& p) {
    const btTransform now = p.object->getWorldTransform();
    // Up to six poses span five steps. With a single pose, after a start or a jump, steps is 0 and
    // the speed comes out as zero.
    p.recent.push_back(now);
    while (p.recent.size() > kMoverWindow + 1) p.recent.pop_front();
    const btTransform& then = p.recent.front();
    const float steps = static_cast<float>(p.recent.size() - 1);
    btTransform from = now;
    if (steps > 0) {
      // The pose one average step back. A mover 1 m further on than five steps ago gets a start
      // 0.2 m behind, which Bullet reads as 10 m/s at dt 0.02.
      from.setOrigin(now.getOrigin() - (now.getOrigin() - then.getOrigin()) / steps);
      const btQuaternion turn = now.getRotation() * then.getRotation().inverse();
      const btScalar angle = turn.getAngleShortestPath();
      if (angle > 1e-6f) {
        btVector3 axis = turn.getAxis();
        // The shortest angle belongs to the quaternion with positive w, so for a negative w the
        // axis has to be turned round to match.
        if (turn.getW() < 0) axis = -axis;
        from.setRotation(btQuaternion(axis, -angle / steps) * now.getRotation());
      }
    }
    p.object->setInterpolationWorldTransform(from);
  }

  // Compares this step's contacts with the pairs of the last step and queues the differences as
  // events. `now` collects the pairs touching, `starts` the details of new collisions; at the end
  // `now` replaces `touching`. The end of a collision raises no event, only that of a trigger
  // does.
  void Gather() {
    std::map<PairKey, Touch> now;
    std::map<PairKey, PhysicsEvent> starts;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      Proxy* pa = ProxyOf(m->getBody0());
      Proxy* pb = ProxyOf(m->getBody1());
      if (!pa || !pb) continue;
      const btManifoldPoint& first = m->getContactPoint(0);
      // In a compound the contact's index tells which child was hit; the first contact stands for
      // the whole manifold.
      Collider* ca = pa->ColliderAt(first.m_index0);
      Collider* cb = pb->ColliderAt(first.m_index1);
      if (!ca || !cb || ca == cb) continue;
      const auto ia = colliderInfo.find(ca), ib = colliderInfo.find(cb);
      if (ia == colliderInfo.end() || ib == colliderInfo.end()) continue;
      if (ia->second.owner && ia->second.owner == ib->second.owner) continue;  // one body
      // The lower id comes first, so a pair has one key whichever way round Bullet reports it.
      const bool swap = ia->second.id > ib->second.id;
      const PairKey key =
          swap ? PairKey{ib->second.id, ia->second.id} : PairKey{ia->second.id, ib->second.id};
      float closest = 1e30f;
      for (int k = 0; k < points; ++k)
        closest = std::min(closest, m->getContactPoint(k).getDistance());
      const bool was = touching.count(key) != 0;
      // A pair starts only at a distance of 0 or less but goes on while Bullet keeps any contact
      // point, so it does not flicker at the edge.
      if (!was && closest > 0) continue;  // close, not touching yet
      // A fresh entry has `missing` at 0, so touching again restores the full grace.
      Touch& t = now[key];
      t.a = swap ? cb : ca;
      t.b = swap ? ca : cb;
      t.trigger = ca->isTrigger() || cb->isTrigger();
      if (was || t.trigger) continue;
      // One pair may have several manifolds; they add to the same event, up to four contacts in
      // all.
      PhysicsEvent& e = starts[key];
      e.kind = PhysicsEvent::Kind::CollisionEnter;
      e.a = Ref<Collider>(t.a);
      e.b = Ref<Collider>(t.b);
      e.velocityA = swap ? pb->stepVelocity : pa->stepVelocity;
      e.velocityB = swap ? pa->stepVelocity : pb->stepVelocity;
      for (int k = 0; k < points && e.contacts.size() < 4; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        ContactPoint cp;
        cp.point = ToKb((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        const Vector3 n = ToKb(pt.m_normalWorldOnB);  // towards body 0
        // Bullet's normal points towards body 0. When the sides are swapped `a` is body 1, so the
        // normal is reversed and still points towards `a`.
        cp.normal = swap ? -n : n;
        cp.thisCollider = t.a;
        cp.otherCollider = t.b;
        e.contacts.push_back(cp);
      }
    }
    for (auto& [key, t] : touching)
      if (!t.trigger && !now.count(key) && t.missing < kCollisionGraceSteps) {
        // Each missed step raises the count: three are carried over, the fourth drops the pair,
        // and the next touch is a new collision.
        Touch kept = t;
        ++kept.missing;
        now[key] = kept;
      }
    // Triggers get no grace; the exit is queued in the first step without contact, ahead of this
    // step's enters.
    for (auto& [key, t] : touching)
      if (t.trigger && !now.count(key)) {
        PhysicsEvent e;
        e.kind = PhysicsEvent::Kind::TriggerExit;
        e.a = Ref<Collider>(t.a);
        e.b = Ref<Collider>(t.b);
        events.push_back(std::move(e));
      }
    for (auto& [key, t] : now) {
      // Pairs carried over or still touching are in the old set and raise nothing.
      if (touching.count(key)) continue;
      if (t.trigger) {
        PhysicsEvent e;
        e.kind = PhysicsEvent::Kind::TriggerEnter;
        e.a = Ref<Collider>(t.a);
        e.b = Ref<Collider>(t.b);
        events.push_back(std::move(e));
      } else if (auto it = starts.find(key); it != starts.end()) {
        events.push_back(std::move(it->second));
      }
    }
    touching = std::move(now);
  }

  Proxy* BodyProxy(const Rigidbody& rb) const {
    auto it = bodyInfo.find(&rb);
    return it == bodyInfo.end() ? nullptr : it->second.proxy;
  }
};

// ------------------------------------------------------------------------------------------

BulletWorld::BulletWorld() : s_(std::make_unique<State>()) {}

BulletWorld::~BulletWorld() {
  // Components are cut loose first, so that none keeps a pointer to this world. The objects then
  // leave Bullet's world while both still exist.
  DetachAll();
  for (auto& [id, p] : s_->proxies) s_->RemoveFromWorld(*p);
  s_->proxies.clear();
}

void BulletWorld::setGravity(const Vector3& g) {
  s_->gravity = g;
  s_->world.setGravity(ToBt(g));
  // Bullet's own setGravity passes over sleeping bodies. This loop reaches them as well and wakes
  // them, or they would hang still under the new gravity.
  for (auto& [id, p] : s_->proxies)
    if (p->body && p->object && p->motion == Proxy::Motion::Dynamic) {
      p->object->setGravity(p->body->useGravity_ ? ToBt(g) : btVector3(0, 0, 0));
      p->object->activate();
    }
}

Vector3 BulletWorld::gravity() const {
  return s_->gravity;
}

// Only registers the collider; its shape is made at the next Build. The info is reset so that
// nothing from an earlier registration stays behind.
void BulletWorld::AddCollider(Collider& c, uint64_t id) {
  s_->colliders[id] = &c;
  ColliderInfo& info = s_->colliderInfo[&c];
  info = ColliderInfo{};
  info.id = id;
  s_->dirty = true;
  s_->layersDirty = true;
}

void BulletWorld::RemoveCollider(Collider& c) {
  auto it = s_->colliderInfo.find(&c);
  if (it == s_->colliderInfo.end()) return;
  // A copy, because the entry is erased on the next line while its id and owner are still needed.
  ColliderInfo info = it->second;
  s_->colliderInfo.erase(it);
  s_->colliders.erase(info.id);
  s_->Purge(info.id);
  s_->DestroyProxy(info.id);
  if (info.owner) {
    auto bit = s_->bodyInfo.find(info.owner);
    if (bit != s_->bodyInfo.end()) {
      bit->second.dirty = true;
      // The body must not keep a pointer to the collider until it is rebuilt.
      if (Proxy* p = bit->second.proxy) {
        auto& w = p->wheels;
        w.erase(std::remove(w.begin(), w.end(), &c), w.end());
        // Set to null instead of erased, so the remaining children keep the indices they share
        // with the compound's shapes.
        for (auto& child : p->children)
          if (child == &c) child = nullptr;
      }
    }
  }
  s_->dirty = true;
  s_->layersDirty = true;
}

void BulletWorld::ColliderChanged(Collider& c) {
  s_->MarkCollider(c);
}

void BulletWorld::AddBody(Rigidbody& rb, uint64_t id) {
  s_->bodies[id] = &rb;
  BodyInfo& bi = s_->bodyInfo[&rb];
  bi = BodyInfo{};
  bi.id = id;
  s_->dirty = true;
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
  auto it = s_->bodyInfo.find(&rb);
  if (it == s_->bodyInfo.end()) return;
  if (Proxy* p = it->second.proxy) {
    if (p->object) {
      // The component keeps the last speed, so it can still be read, and carried into a new build,
      // once the object is gone.
      rb.velocity_ = ToKb(p->object->getLinearVelocity());
      rb.angularVelocity_ = ToKb(p->object->getAngularVelocity());
    }
    // Colliders on it stand on their own again at the next build.
    for (auto& [cid, info] : s_->colliderInfo)
      if (info.owner == &rb) {
        info.owner = nullptr;
        info.proxy = nullptr;
        info.dirty = true;
      }
    s_->DestroyProxy(it->second.id);
  }
  for (auto& [cid, info] : s_->colliderInfo)
    if (info.owner == &rb) {
      info.owner = nullptr;
      info.dirty = true;
    }
  s_->bodies.erase(it->second.id);
  s_->bodyInfo.erase(it);
  s_->dirty = true;
}

void BulletWorld::BodyChanged(Rigidbody& rb) {
  auto it = s_->bodyInfo.find(&rb);
  if (it == s_->bodyInfo.end()) return;
  it->second.dirty = true;
  s_->dirty = true;
}

// Before the first build the component's own copy answers; afterwards Bullet's object does.
Vector3 BulletWorld::Velocity(const Rigidbody& rb) const {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object || rb.velocitySet_) return rb.velocity_;
  return ToKb(p->object->getLinearVelocity());
}

void BulletWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object) {
    rb.velocity_ = v;
    rb.velocitySet_ = true;
    return;
  }
  // A kinematic body takes its speed from how its transform moves, so a speed set here is ignored.
  if (p->motion != Proxy::Motion::Dynamic) return;
  p->object->setLinearVelocity(ToBt(v));
  p->object->activate(true);
}

Vector3 BulletWorld::AngularVelocity(const Rigidbody& rb) const {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object || rb.velocitySet_) return rb.angularVelocity_;
  return ToKb(p->object->getAngularVelocity());
}

void BulletWorld::SetAngularVelocity(Rigidbody& rb, const Vector3& w) {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object) {
    if (!rb.velocitySet_) rb.velocity_ = Velocity(rb);
    rb.angularVelocity_ = w;
    rb.velocitySet_ = true;
    return;
  }
  if (p->motion != Proxy::Motion::Dynamic) return;
  // With rotation frozen any spin asked for becomes zero, as in BuildBody.
  p->object->setAngularVelocity(rb.freezeRotation_ ? btVector3(0, 0, 0) : ToBt(w));
  p->object->activate(true);
}

// A centre set by the game counts at once; a computed one is known only after the first build, and
// zero is returned until then.
Vector3 BulletWorld::CenterOfMass(const Rigidbody& rb) const {
  if (rb.comSet_) return rb.com_;
  Proxy* p = s_->BodyProxy(rb);
  return p ? ToKb(p->com) : Vector3{};
}

Vector3 BulletWorld::WorldCenterOfMass(const Rigidbody& rb) const {
  Proxy* p = s_->BodyProxy(rb);
  // While a rebuild is pending the object may still have its old centre, so the transform is used
  // instead.
  if (p && p->object && !s_->dirty) return ToKb(p->object->getCenterOfMassPosition());
  return rb.transform().TransformPoint(CenterOfMass(rb));
}

// Linear speed plus spin crossed with the offset from the centre of mass: a spin of 2 rad/s about
// y adds 6 m/s along x at a point 3 m along z.
Vector3 BulletWorld::PointVelocity(const Rigidbody& rb, const Vector3& point) const {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object || rb.velocitySet_)
    return rb.velocity_ + Vector3::Cross(rb.angularVelocity_, point - WorldCenterOfMass(rb));
  return ToKb(
      p->object->getVelocityInLocalPoint(ToBt(point) - p->object->getCenterOfMassPosition()));
}

void BulletWorld::ApplyImpulse(Rigidbody& rb, const Vector3& impulse, const Vector3* at) {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object) {
    // Without a Bullet object the impulse goes into the stored speed: 500 N·s on 1000 kg adds 0.5
    // m/s. The point of impact plays no part here.
    SetVelocity(rb, Velocity(rb) + impulse / rb.mass_);
    return;
  }
  if (p->motion != Proxy::Motion::Dynamic) return;
  if (at)
    p->object->applyImpulse(ToBt(impulse), ToBt(*at) - p->object->getCenterOfMassPosition());
  else
    p->object->applyCentralImpulse(ToBt(impulse));
  p->object->activate(true);
}

void BulletWorld::ApplyTorqueImpulse(Rigidbody& rb, const Vector3& angularImpulse) {
  Proxy* p = s_->BodyProxy(rb);
  if (!p || !p->object || p->motion != Proxy::Motion::Dynamic) return;
  p->object->applyTorqueImpulse(ToBt(angularImpulse));
  p->object->activate(true);
}

void BulletWorld::ApplyAngularVelocityChange(Rigidbody& rb, const Vector3& dw) {
  SetAngularVelocity(rb, AngularVelocity(rb) + dw);
}

bool BulletWorld::IsSleeping(const Rigidbody& rb) const {
  Proxy* p = s_->BodyProxy(rb);
  return p && p->object && p->motion == Proxy::Motion::Dynamic &&
         p->object->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::WakeUp(Rigidbody& rb) {
  Proxy* p = s_->BodyProxy(rb);
  if (p && p->object) p->object->activate(true);
}

void BulletWorld::Sync() {
  s_->Sync();
}

void BulletWorld::Step(float dt) {
  s_->Step(dt);
}

std::vector<PhysicsEvent> BulletWorld::TakeEvents() {
  std::vector<PhysicsEvent> out;
  // Swapping leaves the queue empty, so each event is handed out once.
  out.swap(s_->events);
  return out;
}

bool BulletWorld::Raycast(const Vector3& from, const Vector3& dir, float maxDistance, int layerMask,
                          bool hitTriggers, RaycastHit* hit, const Rigidbody* ignore) {
  const float len = dir.magnitude();
  // The direction may have any length but zero. Written as !(maxDistance > 0), the test also turns
  // away NaN.
  if (!std::isfinite(len) || len < 1e-8f || !(maxDistance > 0)) return false;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(from.z)) return false;
  // Nothing on the layers asked for (the autopilot's look for traffic in an empty city):
  // no hit, and no need to bring the world up to date for it.
  if (!s_->MayHit(layerMask, hitTriggers)) return false;
  s_->Sync();
  // An infinite distance is allowed and cut here, since the ray needs a finite end point.
  const float reach = std::min(maxDistance, 1e6f);
  const btVector3 a = ToBt(from), b = ToBt(from + dir / len * reach);
  ColliderRayCallback cb(a, b);
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  cb.ignoreBody = ignore;
  s_->world.rayTest(a, b, cb);
  if (!cb.hasHit() || !cb.collider) return false;
  if (hit) {
    hit->point = ToKb(a.lerp(b, cb.m_closestHitFraction));
    hit->normal = ToKb(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
    // The fraction runs over the whole ray: 0.25 of a reach of 100 m is a hit at 25 m.
    hit->distance = cb.m_closestHitFraction * reach;
    hit->collider = cb.collider;
    hit->rigidbody = cb.collider->attachedRigidbody();
  }
  return true;
}

float BulletWorld::stepDt() const {
  return s_->dt;
}

int BulletWorld::bodyCount() const {
  return static_cast<int>(s_->bodies.size());
}

int BulletWorld::colliderCount() const {
  return static_cast<int>(s_->colliders.size());
}

// Clears the components' links to this world and then forgets them. The proxies stay, and the
// destructor removes them from Bullet afterwards.
void BulletWorld::DetachAll() {
  for (auto& [id, c] : s_->colliders) c->physics_ = nullptr;
  for (auto& [id, rb] : s_->bodies) rb->physics_ = nullptr;
  s_->colliders.clear();
  s_->colliderInfo.clear();
  s_->bodies.clear();
  s_->bodyInfo.clear();
  s_->touching.clear();
  s_->events.clear();
}

}  // namespace kb
