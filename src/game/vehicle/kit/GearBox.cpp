/*
 * Simulates gears and engine pitch from the body's speed alone; nothing here drives the wheels.
 * Update measures the speed, and while the car is controlled FixedUpdate runs Transmission and
 * then turns the needles from its result. shiftinGear and timeToShift carry a gear change across
 * steps.
 */
#include "game/vehicle/kit/GearBox.h"

#include <cmath>

#include "game/vehicle/kit/car.h"
#include "platform/input/input_state.h"

namespace kb::game {

void GearBox::Update() {
  if (const Rigidbody* rb = gameObject().GetComponent<Rigidbody>())
    speed = rb->velocity().magnitude() * 3.6f;
}

void GearBox::FixedUpdate() {
  if (!car1 || !car1->controlled) return;
  procentPitch = (maxPitch - 1) / 100;
  Transmission();
  // The speed needle turns 0.9 degrees per km/h. The other rests at pitch 1 and reaches 98 degrees
  // at 2.4.
  if (pointerSpeed)
    pointerSpeed->transform().setLocalRotation(Quaternion::Euler(-0.9f * std::abs(speed), -90, 0));
  if (pointerRPM)
    pointerRPM->transform().setLocalRotation(Quaternion::Euler(-70 * (currentPitch - 1), -90, 0));
}

void GearBox::Transmission() {
  const int bands = static_cast<int>(totalSteps.size()) - 1;  // gear i: steps[i]..steps[i+1]
  if (bands < 1) return;
  const int topGear = bands - 1;
  const float v = input().GetAxis("Vertical");
  // With the throttle held during a change neither branch below runs; only the sinking pitch and
  // the timer at the end do.
  bool changing = shiftinGear;
  if (v > 0 && !shiftinGear) {
    float lo = totalSteps[0], hi = totalSteps[1];
    for (int i = 0; i < bands; ++i) {
      if (i == currentGear && currentGear < topGear && speed >= totalSteps[currentGear + 1])
        shiftinGear = true;
      lo = totalSteps[i];
      hi = totalSteps[i + 1];
      if (speed < hi) break;  // above the last entry the walk ends in the top band
    }
    // In double, so that a speed at a whole percent (45 km/h in 30..60) is not cut to the
    // percent below by float rounding.
    const int percent = static_cast<int>((double(speed) - lo) / ((double(hi) - lo) / 100));
    // 45 km/h in a 30..60 band is 50 percent, a target of 1 + 0.014 * 50 = 1.7, approached by a
    // tenth of the gap per step.
    currentPitch = Mathf::Lerp(currentPitch, 1 + procentPitch * percent, 0.1f);
    if (currentPitch > maxPitch) currentPitch = maxPitch;
    timeToShift = 0;
    changing = shiftinGear;
  } else if (v <= 0) {
    currentPitch = Mathf::Lerp(currentPitch, 1, 0.05f);
    // Off the throttle the gear is taken directly from the speed's band, with no timed change;
    // past the last entry the loop ends on the top gear.
    for (int i = 0; i < bands; ++i) {
      currentGear = i;
      if (totalSteps[i + 1] > speed) break;
    }
    changing = shiftinGear;
  }
  if (changing) {
    currentPitch = Mathf::Lerp(currentPitch, 1, 0.01f);
    timeToShift += time().deltaTime();
    if (timeToShift > 0.5f) {
      shiftinGear = false;
      if (currentGear < topGear) ++currentGear;
    }
  }
  if (currentPitch < 1) currentPitch = 1;
}

}  // namespace kb::game
