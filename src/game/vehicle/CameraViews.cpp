/*
 * Switches one camera between three views by storing the chosen number and applying it. Start
 * reads the scene's own lens values before the first Apply, because a return from the cabin view
 * restores them. Apply makes the changes a switch needs: follow camera, lens, layer mask, label,
 * speedometer and controls. LateUpdate does what must keep up with the moving car, and leaves the
 * camera's pose to FollowCamera in the chase view.
 */
#include "game/vehicle/CameraViews.h"

#include <algorithm>
#include <cmath>

#include "game/core/tags.h"
#include "game/vehicle/FollowCamera.h"
#include "platform/input/input_state.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace kb::game {

const char* CameraViews::ViewName(int view) {
  switch (view) {
    case kCabin:
      return "CABIN";
    case kHigh:
      return "HIGH";
    default:
      return "CHASE";
  }
}

// Keeps the horizontal view constant by scaling the tangent of the half angle with 16:9 over the
// aspect. At 4:3 the default 68 degrees gives tan 34 = 0.675, times 4/3 = 0.899, so about 84
// degrees.
float CameraViews::CabinFieldOfView(float aspect) const {
  constexpr float kWide = 16.0f / 9.0f, kDegrees = 57.29578f;
  // The negated test also catches NaN, which would pass a plain `aspect <= 0` and reach the
  // division.
  if (!(aspect > 0) || aspect >= kWide) return cabinFieldOfView;
  const float halfTan = std::tan(cabinFieldOfView * 0.5f / kDegrees) * kWide / aspect;
  return 2.0f * std::atan(halfTan) * kDegrees;
}

float CameraViews::CabinControlsScale(float aspect) const {
  constexpr float kWide = 16.0f / 9.0f, kNarrow = 4.0f / 3.0f;
  if (!(aspect > 0) || aspect >= kWide) return 1.0f;
  // t is 0 at 16:9, 1 at 4:3 and goes on growing: a square screen gives 1.75, so a scale of 0.5625
  // with the default 0.75. The floor of 0.5 keeps the controls from shrinking away.
  const float t = (kWide - aspect) / (kWide - kNarrow);
  return std::max(0.5f, 1.0f - t * (1.0f - cabinNarrowControlsScale));
}

void CameraViews::Start() {
  if (Camera* cam = gameObject().GetComponent<Camera>()) {
    chaseFieldOfView_ = cam->fieldOfView;
    chaseNearPlane_ = cam->nearClipPlane;
  }
  int stored = prefs().GetInt(kStoredKey, kChase);
  view_ = stored >= 0 && stored < kViewCount ? stored : kChase;
  Apply();
}

void CameraViews::SetView(int view) {
  view_ = view >= 0 && view < kViewCount ? view : kChase;
  prefs().SetInt(kStoredKey, view_);
  // Makes the high view jump to its place instead of gliding there from another view's pose.
  highPlaced_ = false;
  Apply();
}

void CameraViews::Next() {
  SetView((view_ + 1) % kViewCount);
}

void CameraViews::Update() {
  if (services().input && input().GetKeyDown("C")) Next();
}

void CameraViews::Apply() {
  // Off in the other views, or it would compete with LateUpdate for the same transform.
  if (FollowCamera* follow = gameObject().GetComponent<FollowCamera>())
    follow->setEnabled(view_ == kChase);
  if (Camera* cam = gameObject().GetComponent<Camera>()) {
    cam->fieldOfView = view_ == kCabin ? CabinFieldOfView(cam->aspect()) : chaseFieldOfView_;
    cam->nearClipPlane = view_ == kCabin ? cabinNearPlane : chaseNearPlane_;
    constexpr uint32_t outside = 1u << kOutsideOnlyLayer;
    // Changes this one layer's bit and keeps the rest of the mask as the scene set it.
    cam->cullingMask = view_ == kCabin ? cam->cullingMask & ~outside : cam->cullingMask | outside;
  }
  if (label) label->text = ViewName(view_);
  PlaceSpeedometer();
  PlaceControls();
}

void CameraViews::PlaceControls() {
  if (!controls) return;
  // Recorded before the first scaling. Positions read later would already be scaled, and the
  // shrinking would add up.
  if (controlHomes_.empty())
    for (Transform* child : controls->transform().children())
      if (RectTransform* rect = child->gameObject().GetComponent<RectTransform>())
        controlHomes_.push_back(
            {Ref<RectTransform>(*rect), rect->anchoredPosition, rect->sizeDelta});
  const Camera* cam = gameObject().GetComponent<Camera>();
  const float scale = view_ == kCabin && cam ? CabinControlsScale(cam->aspect()) : 1.0f;
  // The cabin view calls this each frame, so the layout is touched only when the scale changes.
  if (scale == controlsScale_) return;
  controlsScale_ = scale;
  for (const ControlHome& home : controlHomes_) {
    if (!home.rect) continue;
    home.rect->anchoredPosition = home.position * scale;
    home.rect->sizeDelta = home.size * scale;
  }
}

void CameraViews::PlaceSpeedometer() {
  if (!speedometer) return;
  if (!speedometerKept_) {
    speedometerMin_ = speedometer->anchorMin;
    speedometerMax_ = speedometer->anchorMax;
    speedometerAt_ = speedometer->anchoredPosition;
    speedometerKept_ = true;
  }
  const bool cabin = view_ == kCabin;
  speedometer->anchorMin = cabin ? cabinSpeedometerAnchor : speedometerMin_;
  speedometer->anchorMax = cabin ? cabinSpeedometerAnchor : speedometerMax_;
  speedometer->anchoredPosition = cabin ? cabinSpeedometerPosition : speedometerAt_;
}

Transform* CameraViews::Car() {
  if (!target) {
    GameObject* player = FindWithTag(tag::kPlayer);
    if (!player) return nullptr;
    target = Ref<Transform>(player->transform());
    highPlaced_ = false;
    // The old arrow belongs to the previous car; dropping it makes PlaceArrow search under the new
    // one.
    arrow_ = {};
  }
  return target.get();
}

void CameraViews::PlaceArrow(Transform& car) {
  if (!arrow_) {
    Transform* found = car.Find(arrowPath);
    if (!found) return;
    arrow_ = Ref<Transform>(*found);
    arrowHome_ = found->localPosition();
  }
  arrow_->setLocalPosition(view_ == kCabin ? cabinArrowPoint : arrowHome_);
}

void CameraViews::LateUpdate() {
  Transform* car = Car();
  if (!car) return;
  PlaceArrow(*car);
  if (view_ == kChase) return;  // the follow camera has it
  if (view_ == kCabin) {
    // The window may have changed its shape.
    if (Camera* cam = gameObject().GetComponent<Camera>())
      cam->fieldOfView = CabinFieldOfView(cam->aspect());
    PlaceControls();
    Transform* eyes = car->Find(cabinPoint);
    const Vector3 at = eyes ? eyes->position() : car->position() + car->up() * 1.2f;
    transform().SetPositionAndRotation(at, car->rotation() * Quaternion::Euler(cabinPitch, 0, 0));
    return;
  }
  // High: far behind on the ground heading and well above, looking down at the car.
  Vector3 back = car->forward();
  // Flattened so that slopes don't tip the camera's offset; with the nose straight up or down no
  // heading is left, and the world's forward stands in.
  back.y = 0;
  back = back.sqrMagnitude() > 1e-4f ? back.normalized() : Vector3::forward();
  const Vector3 wanted = car->position() - back * highDistance + Vector3::up() * highHeight;
  const float dt = time().deltaTime();
  // Beyond 60 m, as after the car is moved across the map, it snaps rather than sweeping over the
  // scene, and drops the old smoothing velocity.
  if (!highPlaced_ || Vector3::Distance(transform().position(), wanted) > 60.0f) {
    transform().setPosition(wanted);
    highVelocity_ = Vector3::zero();
    highPlaced_ = true;
  } else if (dt > 0) {
    transform().setPosition(
        Vector3::SmoothDamp(transform().position(), wanted, highVelocity_, highSmoothTime, dt));
  }
  transform().LookAt(car->position() + back * 4.0f);
}

}  // namespace kb::game
