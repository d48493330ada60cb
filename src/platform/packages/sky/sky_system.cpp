/*
 * Keeps the sun's Light and the renderer's lighting in step with the hour of day. Update advances
 * the hour, LateUpdate notices a change since the last Apply, and Apply computes a SkyState and
 * writes it to both. A change to northDegrees alone waits for the next Apply.
 */
#include "platform/packages/sky/sky_system.h"

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/scene/engine.h"

namespace kb {

void SkySystem::Awake() {
  EnsureSun();
}

void SkySystem::OnEnable() {
  Apply();
}

void SkySystem::EnsureSun() {
  if (sun) return;
  if (Light* l = gameObject().GetComponentInChildren<Light>(true)) {
    sun = l;
    return;
  }
  GameObject& go = engine().CreateObject("Sun", &transform());
  sun = &go.AddComponent<Light>();
}

void SkySystem::SetHour(float h) {
  hour = h;
  Apply();
}

void SkySystem::Update() {
  if (!progressTime || !(dayLengthMinutes > 0.0f)) return;
  // At 24 minutes a day lasts 1440 seconds, so each second adds 24 / 1440 = 1/60 hour.
  hour = Mathf::Repeat(hour + time().deltaTime() * 24.0f / (dayLengthMinutes * 60.0f), 24.0f);
}

void SkySystem::LateUpdate() {
  // NaN compares unequal to everything, so a bad hour also reaches Apply, which replaces it.
  if (hour != applied_) Apply();
}

void SkySystem::Apply() {
  if (!std::isfinite(hour)) {
    log::ErrorOnce("sky:hour",
                   "sky: hour of day is not a number; keeping " + std::to_string(state_.hour));
    hour = state_.hour;
  }
  if (hour < 0.0f || hour > 24.0f) hour = Mathf::Repeat(hour, 24.0f);
  state_ = SkyState::At(hour, northDegrees);
  applied_ = hour;

  EnsureSun();
  if (Light* l = sun.get()) {
    l->color = state_.lightColor;
    l->intensity = state_.lightIntensity;
    l->shadows = !state_.moonlight;
    Vector3 d = state_.lightDirection;
    // An up vector parallel to the direction leaves the roll undefined, so a nearly vertical light
    // uses forward instead.
    l->transform().setRotation(
        Quaternion::LookRotation(d, std::fabs(d.y) > 0.99f ? Vector3::forward() : Vector3::up()));
  }
  if (Renderer* r = services().renderer) {
    Lighting& lt = r->lighting();
    lt.ambient = state_.ambient;
    lt.skyZenith = state_.skyZenith;
    lt.skyHorizon = state_.skyHorizon;
    lt.skyGround = state_.skyGround;
    lt.fogColor = state_.fogColor;
    lt.fogStart = state_.fogStart;
    lt.fogEnd = state_.fogEnd;
    lt.sunDisc = !state_.moonlight;
    lt.sun = sun;
  }
}

}  // namespace kb
