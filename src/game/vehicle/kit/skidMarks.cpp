/*
 * Update reads the wheel's ground contact into hit, passes the change in load to BumpPlay and
 * calls SkidMesh while the wheel slides or spins. SkidMesh relies on that fresh hit, and on
 * skidding and lastPos from the frame before, to join each piece to the last one.
 */
#include "game/vehicle/kit/skidMarks.h"

#include <cmath>

#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/destroyAfter.h"
#include "platform/input/input_state.h"

namespace kb::game {

void skidMarks::Update() {
  if (!car1 || !car1->controlled) return;
  auto* wheel = gameObject().GetComponent<WheelCollider>();
  if (!wheel) return;
  wheel->GetGroundHit(hit);
  currentfrictionValue = std::fabs(hit.sidewaysSlip);
  // Taken before force is overwritten, so a fall in load is positive: 12000 N down to 1000 N gives
  // 11000, which BumpPlay turns into a pitch of 0.5 and a volume of 0.4.
  stress = force - hit.force;
  force = hit.force;
  BumpPlay(stress);
  const bool spinning = wheel->rpm() < minToSlip && input().GetAxisRaw("Vertical") > 0 && rear &&
                        hit.collider != nullptr;
  if (skidAt <= currentfrictionValue || spinning) {
    SkidMesh();
    skid = true;
  } else {
    // Closes the strip, so that the next slide does not stretch a piece from the old edge.
    skidding = 0;
    skid = false;
  }
}

void skidMarks::BumpPlay(float SuspensionStress) {
  const float t = Mathf::Clamp01((SuspensionStress - bumpMinForce) / (bumpMaxForse - bumpMinForce));
  if (t > 0) {
    bumpPitch = t;
    bumpVolume = bumpMinVolume + (bumpMaxVolume - bumpMinVolume) * t;
    bump = true;
  } else {
    bump = false;
  }
}

void skidMarks::SkidMesh() {
  GameObject& mark = engine().CreateObject("Mark");
  auto& filter = mark.AddComponent<MeshFilter>();
  auto& renderer = mark.AddComponent<MeshRenderer>();
  auto mesh = std::make_shared<Mesh>();
  mesh->MarkDynamic();
  std::vector<Vector3> v(4);
  const Quaternion q = Quaternion::Euler(transform().eulerAngles());
  // The 0.01 lift keeps the mark from flickering against the ground surface.
  const Vector3 left = hit.point + q * Vector3{-markWidth, 0.01f, 0};
  const Vector3 right = hit.point + q * Vector3{markWidth, 0.01f, 0};
  if (skidding != 0) {
    v = {lastPos[1], lastPos[0], left, right};
  } else {
    v = {right, left, left, right};  // a new strip starts with a zero-length piece
    skidding = 1;
  }
  lastPos[0] = left;
  lastPos[1] = right;
  mesh->setVertices(std::move(v));
  mesh->setTriangles({0, 1, 2, 2, 3, 0});
  mesh->RecalculateNormals();
  mesh->setUv({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  filter.setMesh(mesh);
  if (skidMaterial) renderer.setSharedMaterial(skidMaterial);
  mark.AddComponent<destroyAfter>();
}

}  // namespace kb::game
