/*
 * Reads keys and sticks into one input, clamps it, then merges the screen's input by size. Without
 * a screen the clamped keys are the result; without an InputState they stay at zero.
 */
#include "platform/packages/vehicle/player_input.h"

#include <cmath>

#include "platform/input/input_state.h"
#include "platform/packages/vehicle/on_screen_controls.h"

namespace kb {

DriverInput ReadPlayerInput(const InputState* input, const OnScreenControls* screen) {
  DriverInput keys;
  float tilt = 0;
  if (input) {
    keys.steer = input->GetAxis("Horizontal");
    const float v = input->GetAxis("Vertical");
    // One axis serves both pedals: -0.4 gives brake 0.4 and throttle 0.
    keys.throttle = v > 0 ? v : 0.0f;
    keys.brake = v < 0 ? -v : 0.0f;
    keys.handbrake = input->GetButton("Jump");
    tilt = input->acceleration().x;
  }
  keys = keys.Clamped();
  if (!screen) return keys;
  const DriverInput touch = screen->ToDriverInput(tilt);
  DriverInput out;
  // On equal size the keys win, so opposite full locks follow the keys.
  out.steer = std::fabs(touch.steer) > std::fabs(keys.steer) ? touch.steer : keys.steer;
  out.throttle = std::fmax(keys.throttle, touch.throttle);
  // Auto race drives by itself only until the driver brakes, on the screen or on the keys.
  if (keys.brake > 0 && screen->isActiveAndEnabled() && !screen->accelerateVisible())
    out.throttle = keys.throttle;
  out.brake = std::fmax(keys.brake, touch.brake);
  out.handbrake = keys.handbrake || touch.handbrake;
  return out;
}

}  // namespace kb
