/*
 * Turns the car's state into volumes and pitches for three loops, once a frame. Start finds the
 * controller and seeds the smoothed engine values at idle; Update applies the sound preference
 * first, so muting works even with no controller, and then needs one to go on. Engine values are
 * eased from frame to frame, while the tyre and rolling levels are worked out afresh.
 */
#include "game/vehicle/CarSound.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameConstants.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

namespace {
// Calls Play or Stop only when the state has to change, so calling it every frame does not start a
// running loop over.
void Keep(AudioSource* s, bool on) {
  if (!s) return;
  if (on && !s->isPlaying()) s->Play();
  if (!on && s->isPlaying()) s->Stop();
}
}  // namespace

void CarSound::Start() {
  car_ = Ref<CarController>(gameObject().GetComponent<CarController>());
  if (!car_) log::Error("CarSound on '" + gameObject().name() + "': no CarController to follow");
  pitch_ = idlePitch;
  volume_ = idleVolume;
}

void CarSound::Update() {
  const Prefs* stored = services().prefs;
  const bool soundOn = !stored || stored->GetInt(GameConstants::Sound, 1) == 1;
  if (mixer) mixer->master()->setMute(!soundOn);
  const CarController* car = car_.get();
  if (!car) return;
  const CarSettings& s = car->settings;

  // Engine: pitch by engine speed, volume by the pedal that drives and by the revs.
  const float revs = Mathf::InverseLerp(s.idleRpm, s.revLimitRpm, car->rpm());
  const DriverInput in = car->input.Clamped();
  // In reverse the brake pedal drives the car, so it is the one that raises the volume.
  const float pedal = car->gear() < 0 ? in.brake : in.throttle;
  float wantPitch = Mathf::Lerp(idlePitch, redlinePitch, revs);
  // Pedal and revs count half each: full pedal at idle revs gives 0.35 + 0.55 * 0.5 = 0.625 with
  // the default volumes.
  float wantVolume = Mathf::Lerp(idleVolume, fullVolume, 0.5f * pedal + 0.5f * revs);
  if (car->shifting()) wantVolume *= shiftDip;
  const float dt = time().unscaledDeltaTime();
  // The exponential keeps the easing independent of frame rate: with response 0.08, a 0.016 s
  // frame closes about 18% of the gap. A response of zero jumps straight to the target.
  const float k = response > 0 ? 1 - std::exp(-dt / response) : 1.0f;
  pitch_ += (wantPitch - pitch_) * k;
  volume_ += (wantVolume - volume_) * k;
  if (AudioSource* e = engine.get()) {
    e->SetVolumeAndPitch(volume_, pitch_);
    Keep(e, true);
  }

  // Tyres: the fastest slide of any wheel on the ground.
  float slip = 0;
  bool grounded = false;
  for (const WheelCollider* w :
       {car->frontLeft.get(), car->frontRight.get(), car->rearLeft.get(), car->rearRight.get()}) {
    WheelHit hit;
    if (!w || !w->GetGroundHit(hit)) continue;
    grounded = true;
    slip = std::max(slip, std::hypot(hit.forwardSlip, hit.sidewaysSlip));
  }
  // With the defaults a slip of 5.25 m/s gives 0.5. When squealFull is not above squealFrom there
  // is no range to divide by, so the squeal is simply on or off.
  squeal_ = squealFull > squealFrom ? Mathf::InverseLerp(squealFrom, squealFull, slip)
                                    : (slip >= squealFrom ? 1.0f : 0.0f);
  if (AudioSource* sk = skid.get()) {
    sk->SetVolumeAndPitch(0.3f + 0.7f * squeal_, 0.92f + 0.16f * squeal_);
    Keep(sk, squeal_ > 0);
  }

  // Rolling noise: louder and higher as the car gets faster.
  const float kmh = car->speedKmh();
  const float share = rollingFullAt > 0 ? Mathf::Clamp01(kmh / rollingFullAt) : 1.0f;
  if (AudioSource* r = rolling.get()) {
    r->SetVolumeAndPitch(0.6f * share, 0.7f + 0.6f * share);
    Keep(r, grounded && kmh > 1);
  }
}

}  // namespace kb::game
