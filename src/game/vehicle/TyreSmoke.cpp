/*
 * Turns wheel slip into a queue of smoke puffs and redraws that queue as camera-facing quads in
 * one mesh. LateUpdate first adds new puffs at the slipping wheels, then moves and ages the queue,
 * drops what has expired and hands the camera's axes to Rebuild. The queue stays oldest first,
 * since puffs join at the back. Start must have found a mesh for anything to be drawn; without one
 * the puffs still live and die, but Rebuild returns at once.
 */
#include "game/vehicle/TyreSmoke.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace kb::game {

void TyreSmoke::Start() {
  if (MeshFilter* f = gameObject().GetComponent<MeshFilter>()) {
    if (!f->mesh()) f->setMesh(std::make_shared<Mesh>("TyreSmoke"));
    mesh_ = f->mesh();
    mesh_->MarkDynamic();
  } else {
    log::Error("TyreSmoke on '" + gameObject().name() + "': no MeshFilter to draw the smoke with");
  }
}

void TyreSmoke::LateUpdate() {
  const CarController* c = car.get();
  if (!c) {
    Destroy(&gameObject());
    return;
  }
  const float dt = time().deltaTime();
  const Vector3 carVelocity = c->rigidbody() ? c->rigidbody()->velocity() : Vector3::zero();
  const WheelCollider* wheels[4] = {c->frontLeft.get(), c->frontRight.get(), c->rearLeft.get(),
                                    c->rearRight.get()};
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    const float slip = wheels[i] && wheels[i]->GetGroundHit(hit)
                           ? std::hypot(hit.forwardSlip, hit.sidewaysSlip)
                           : 0.0f;
    // Dropping below the threshold also discards the fraction owed, so a new slide starts counting
    // from zero.
    if (slip < smokeFrom) {
      due_[i] = 0;
      continue;
    }
    // With the defaults, a slip of 7.5 m/s gives a share of 0.5, so 20 * (0.4 + 0.3) = 14 puffs
    // per second. Smoke begins at 40% of the full rate; the fraction of a puff left in due_
    // carries over to the next frame.
    const float share = smokeFull > smokeFrom ? Mathf::InverseLerp(smokeFrom, smokeFull, slip) : 1;
    due_[i] += puffsPerSecond * (0.4f + 0.6f * share) * dt;
    for (; due_[i] >= 1; due_[i] -= 1) {
      if (maxPuffs <= 0) break;
      if (static_cast<int>(puffs_.size()) >= maxPuffs) puffs_.erase(puffs_.begin());
      Puff p;
      p.position = hit.point + Vector3::up() * 0.25f;
      // Left behind the car, drifting up and apart.
      p.velocity =
          carVelocity * 0.15f + Vector3(random().Range(-0.6f, 0.6f), random().Range(0.4f, 1.0f),
                                        random().Range(-0.6f, 0.6f));
      puffs_.push_back(p);
    }
  }
  for (Puff& p : puffs_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
    // The floor of 0 stops a frame longer than 2/3 s from turning the drift backwards.
    p.velocity = p.velocity * std::max(0.0f, 1 - 1.5f * dt);
  }
  puffs_.erase(std::remove_if(puffs_.begin(), puffs_.end(),
                              [&](const Puff& p) { return p.age >= lifetime; }),
               puffs_.end());

  Vector3 right = Vector3::right(), up = Vector3::up();
  if (const Camera* cam = Camera::main(engine())) {
    right = cam->transform().right();
    up = cam->transform().up();
  }
  Rebuild(right, up);
}

void TyreSmoke::Rebuild(const Vector3& right, const Vector3& up) {
  if (!mesh_) return;
  if (puffs_.empty()) {
    // Clearing happens once, on the frame the last puff goes; drawn_ keeps later empty frames from
    // touching the mesh.
    if (drawn_) mesh_->Clear();
    drawn_ = false;
    return;
  }
  const size_t n = puffs_.size();
  verts_.resize(n * 4);
  colors_.resize(n * 4);
  // The coordinates depend only on the number of quads, so they are refilled only when that
  // changes.
  if (uv_.size() != n * 4) {  // the puff picture across each quad
    uv_.resize(n * 4);
    for (size_t k = 0; k < n; ++k) {
      uv_[k * 4 + 0] = {0, 0};
      uv_[k * 4 + 1] = {0, 1};
      uv_[k * 4 + 2] = {1, 1};
      uv_[k * 4 + 3] = {1, 0};
    }
  }
  tris_.resize(n * 6);
  for (size_t k = 0; k < n; ++k) {
    const Puff& p = puffs_[k];
    const float t = lifetime > 0 ? Mathf::Clamp01(p.age / lifetime) : 1.0f;
    const float half = 0.5f * Mathf::Lerp(startSize, endSize, t);
    // Opacity peaks at t = 1/8: with the default alpha that is 0.75 * 7/8, about 0.66, and it
    // reaches 0 at the end of the life.
    Color col = color;
    // Thickens quickly, then thins out.
    col.a *= std::min(1.0f, t * 8) * (1 - t);
    const Vector3 r = right * half, u = up * half;
    verts_[k * 4 + 0] = p.position - r - u;
    verts_[k * 4 + 1] = p.position - r + u;
    verts_[k * 4 + 2] = p.position + r + u;
    verts_[k * 4 + 3] = p.position + r - u;
    for (int j = 0; j < 4; ++j) colors_[k * 4 + j] = col;
    const int v = static_cast<int>(k * 4);
    int* tr = &tris_[k * 6];
    tr[0] = v, tr[1] = v + 1, tr[2] = v + 2, tr[3] = v, tr[4] = v + 2, tr[5] = v + 3;
  }
  mesh_->setVertices(verts_);
  mesh_->setColors(colors_);
  mesh_->setUv(uv_);
  mesh_->setTriangles(tris_);
  mesh_->RecalculateBounds();
  drawn_ = true;
}

}  // namespace kb::game
