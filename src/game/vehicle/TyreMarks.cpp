#include "game/vehicle/TyreMarks.h"

#include <cmath>

#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace kb::game {

namespace {
// Marks float this far over the road so that they never flicker into it or under its paint.
constexpr float kLift = 0.08f;
// A wheel further than this from its last edge (the car was put somewhere else) starts a
// new strip.
constexpr float kMaxGap = 3.0f;
}  // namespace

void TyreMarks::Start() {
  if (MeshFilter* f = gameObject().GetComponent<MeshFilter>()) {
    if (!f->mesh()) f->setMesh(std::make_shared<Mesh>("TyreMarks"));
    mesh_ = f->mesh();
    mesh_->MarkDynamic();
  } else {
    log::Error("TyreMarks on '" + gameObject().name() + "': no MeshFilter to draw the marks with");
  }
}

void TyreMarks::Lay(Run& run, const Vector3& at, const Vector3& normal, float now) {
  if (!run.open || Vector3::Distance(at, run.last) > kMaxGap) {
    run = Run{true, false, at, {}, {}};
    return;
  }
  Vector3 d = at - run.last;
  if (d.magnitude() < spacing) return;
  const Vector3 side = Vector3::Cross(normal, d).normalized() * halfWidth;
  if (!run.hasEdge) {
    run.left = run.last - side;
    run.right = run.last + side;
    run.hasEdge = true;
  }
  Piece p;
  p.corner[0] = run.left;
  p.corner[1] = at - side;
  p.corner[2] = at + side;
  p.corner[3] = run.right;
  p.born = now;
  if (maxPieces > 0 && liveCount() >= maxPieces) ++head_;
  if (maxPieces > 0) pieces_.push_back(p);
  run.last = at;
  run.left = p.corner[1];
  run.right = p.corner[2];
}

void TyreMarks::LateUpdate() {
  const CarController* c = car.get();
  if (!c) {
    Destroy(&gameObject());
    return;
  }
  const float now = time().time();
  const WheelCollider* wheels[4] = {c->frontLeft.get(), c->frontRight.get(), c->rearLeft.get(),
                                    c->rearRight.get()};
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    if (!wheels[i] || !wheels[i]->GetGroundHit(hit) ||
        std::hypot(hit.forwardSlip, hit.sidewaysSlip) < slideFrom) {
      runs_[i].open = false;
      continue;
    }
    Lay(runs_[i], hit.point + hit.normal * kLift, hit.normal, now);
  }
  while (head_ < pieces_.size() && now - pieces_[head_].born >= lifetime) ++head_;
  // Drop the spent front of the queue now and then, not every frame.
  if (head_ > 256 && head_ * 2 > pieces_.size()) {
    pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  // Redraw when a piece came or went, or while the oldest are fading.
  const bool fading = head_ < pieces_.size() && now - pieces_[head_].born > lifetime - fadeTime;
  if (pieces_.size() != drawnEnd_ || head_ != drawnHead_ || fading) Rebuild(now);
  drawnEnd_ = pieces_.size();
  drawnHead_ = head_;
}

void TyreMarks::Rebuild(float now) {
  if (!mesh_) return;
  const size_t n = pieces_.size() - head_;
  if (n == 0) {
    if (drawn_) mesh_->Clear();
    drawn_ = false;
    return;
  }
  // The same pieces as last drawn, the oldest fading: only their colours change.
  const bool samePieces = drawn_ && pieces_.size() == drawnEnd_ && head_ == drawnHead_ &&
                          static_cast<size_t>(mesh_->vertexCount()) == n * 4;
  verts_.resize(n * 4);
  colors_.resize(n * 4);
  tris_.resize(n * 6);
  for (size_t k = 0; k < n; ++k) {
    const Piece& p = pieces_[head_ + k];
    const float left = lifetime - (now - p.born);
    Color col = color;
    if (fadeTime > 0 && left < fadeTime) col.a *= Mathf::Clamp01(left / fadeTime);
    const int v = static_cast<int>(k * 4);
    for (int j = 0; j < 4; ++j) {
      verts_[k * 4 + j] = p.corner[j];
      colors_[k * 4 + j] = col;
    }
    int* t = &tris_[k * 6];
    t[0] = v, t[1] = v + 1, t[2] = v + 2, t[3] = v, t[4] = v + 2, t[5] = v + 3;
  }
  if (samePieces) {
    mesh_->setColors(colors_);
    return;
  }
  mesh_->setVertices(verts_);
  mesh_->setColors(colors_);
  mesh_->setTriangles(tris_);
  mesh_->RecalculateBounds();
  drawn_ = true;
}

}  // namespace kb::game
