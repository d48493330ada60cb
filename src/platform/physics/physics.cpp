/*
 * Steps the physics world, turns what the step gathered into calls on behaviours, and forwards
 * casts and settings to the world. FixedStep advances the world; AfterFixedStep then takes the
 * events and, for each one, calls the behaviours on side a before those on side b. A called
 * behaviour may destroy either collider, so both are looked up again before each call.
 */
#include "platform/physics/physics.h"

#include <functional>

#include "platform/physics/backend/bullet_world.h"
#include "platform/runtime/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {

/// The behaviours a collider's events go to: those on its object, then those on the
/// object of the body it moves with.
std::vector<Ref<Behaviour>> Receivers(Collider& c) {
  // Collected as references before anything is called, so a behaviour that adds or removes
  // components does not disturb the loop in Deliver.
  std::vector<Ref<Behaviour>> out;
  auto collect = [&](GameObject& go) {
    for (auto& comp : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
        if (!b->destroyed()) out.emplace_back(b);
  };
  collect(c.gameObject());
  // The object test keeps behaviours from being called twice when the collider sits on the body's
  // own object.
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->gameObject() != &c.gameObject()) collect(rb->gameObject());
  return out;
}

void Deliver(Collider& self, const char* what, const std::function<void(Behaviour&)>& call) {
  // Fetched before the loop, because a call may destroy self.
  Engine& engine = self.engine();
  for (auto& r : Receivers(self)) {
    Behaviour* b = r.get();
    // Tested right before each call, so a behaviour that an earlier receiver disabled or destroyed
    // is skipped.
    if (!b || !b->isActiveAndEnabled()) continue;
    engine.Guard(b, what, [&] { call(*b); });
  }
}

// Builds one side's view of a collision. The event keeps its normals as side a sees them, so side
// b gets them negated. The relative velocity is the other side's minus one's own: with a moving at
// 10 m/s along x and b still, a is told -10 and b is told +10.
Collision SeenFrom(const PhysicsEvent& e, bool fromA, Collider& self, Collider& other) {
  Collision c;
  c.contacts.reserve(e.contacts.size());
  for (const ContactPoint& p : e.contacts) {
    ContactPoint q = p;
    if (!fromA) q.normal = -q.normal;
    q.thisCollider = &self;
    q.otherCollider = &other;
    c.contacts.push_back(q);
  }
  c.relativeVelocity = fromA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  c.collider = &other;
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
  return c;
}

}  // namespace

Physics::Physics() : world_(std::make_unique<BulletWorld>()) {}

Physics::~Physics() {
  world_->DetachAll();
}

Physics* Physics::Of(const Component& c) {
  Physics* p = c.engine().services().physics;
  // Callers must cope with null: OnEnable of a collider or body then leaves the component
  // unregistered.
  if (!p)
    log::WarningOnce("physics-missing",
                     std::string(c.typeName()) + " on '" + c.gameObject().name() +
                         "': this run has no physics service (engine.services().physics), so "
                         "colliders and bodies do nothing");
  return p;
}

void Physics::FixedStep(float dt) {
  world_->Step(dt);
}

void Physics::AfterFixedStep() {
  // Held in a local list, so whatever the behaviours do to the world during delivery cannot change
  // the list being walked.
  std::vector<PhysicsEvent> events = world_->TakeEvents();
  for (const PhysicsEvent& e : events) {
    // Each side is called only while both colliders still exist.
    auto alive = [&] { return e.a.get() && e.b.get(); };
    if (!alive()) continue;
    switch (e.kind) {
      case PhysicsEvent::Kind::TriggerEnter:
        Deliver(*e.a.get(), "OnTriggerEnter", [&](Behaviour& b) {
          if (alive()) b.OnTriggerEnter(*e.b.get());
        });
        // The calls for side a may have destroyed either collider, and both are dereferenced for
        // side b.
        if (!alive()) break;
        Deliver(*e.b.get(), "OnTriggerEnter", [&](Behaviour& b) {
          if (alive()) b.OnTriggerEnter(*e.a.get());
        });
        break;
      case PhysicsEvent::Kind::TriggerExit:
        Deliver(*e.a.get(), "OnTriggerExit", [&](Behaviour& b) {
          if (alive()) b.OnTriggerExit(*e.b.get());
        });
        if (!alive()) break;
        Deliver(*e.b.get(), "OnTriggerExit", [&](Behaviour& b) {
          if (alive()) b.OnTriggerExit(*e.a.get());
        });
        break;
      case PhysicsEvent::Kind::CollisionEnter: {
        // Both views are made before the first call, so side b gets the contacts and bodies as
        // they were before side a's behaviours ran. They hold raw pointers, which is why each call
        // is made only while both colliders exist.
        const Collision forA = SeenFrom(e, true, *e.a.get(), *e.b.get());
        const Collision forB = SeenFrom(e, false, *e.b.get(), *e.a.get());
        Deliver(*e.a.get(), "OnCollisionEnter", [&](Behaviour& b) {
          if (alive()) b.OnCollisionEnter(forA);
        });
        if (!alive()) break;
        Deliver(*e.b.get(), "OnCollisionEnter", [&](Behaviour& b) {
          if (alive()) b.OnCollisionEnter(forB);
        });
        break;
      }
    }
  }
}

Vector3 Physics::gravity() const {
  return world_->gravity();
}

void Physics::setGravity(const Vector3& g) {
  world_->setGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
  // Reset first, so nothing from the caller's earlier cast survives a miss.
  hit = RaycastHit{};
  return world_->Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers_, &hit);
}

bool Physics::RaycastPast(const Rigidbody* ignore, const Vector3& origin, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask) {
  hit = RaycastHit{};
  return world_->Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers_, &hit,
                         ignore);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
  // Only the yes or no is wanted, so no hit record is passed.
  return world_->Raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers_, nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
  // The direction need not be unit length, so the plain difference serves, and its length limits
  // the cast: from (0, 0, 0) to (3, 0, 4) it reaches 5 m.
  return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask) {
  return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

void Physics::SyncTransforms() {
  world_->Sync();
}

int Physics::bodyCount() const {
  return world_->bodyCount();
}

int Physics::colliderCount() const {
  return world_->colliderCount();
}

}  // namespace kb
