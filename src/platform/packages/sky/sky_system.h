#pragma once
// The sky and time of day. The hour (0..24) sets the sun's direction and colour, the
// ambient light, the sky's colours and the fog, through the renderer's lighting and the
// sun's Light. 13.0 is a bright afternoon; 20.0 is night, where the moon gives a faint
// blue light and lamps and lit windows (emissive materials) carry the scene.
//
//   sky.SetHour(20.0f);   // or sky.hour = 20.0f; applied before the frame is drawn

#include "platform/packages/sky/sky_state.h"
#include "platform/render/light.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {

class SkySystem : public Behaviour {
  KB_BEHAVIOUR(SkySystem)
 public:
  /// Hour of day, 0..24. Values outside wrap round; a value that is not a number is refused.
  float hour = 12.0f;
  /// The light the sky steers. Empty: the first Light on this object or below it, or a
  /// child "Sun" made for it.
  Ref<Light> sun;
  /// Turns the sun's path about the vertical, degrees.
  float northDegrees = 0.0f;
  /// Let the hour run on by itself.
  bool progressTime = false;
  /// Real minutes (of game time) a whole day lasts when the hour runs on.
  float dayLengthMinutes = 24.0f;

  /// Sets the hour and applies it at once.
  void SetHour(float h);
  /// Writes the current hour into the renderer's lighting and the sun.
  void Apply();
  /// The sky last applied.
  const SkyState& state() const { return state_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void EnsureSun();
  SkyState state_;
  float applied_ = -1.0f;
};

}  // namespace kb
