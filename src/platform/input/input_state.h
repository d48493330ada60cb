#pragma once
// What the player is pressing, as the game reads it each frame: keys, buttons and axes by
// name (see input_names.h), the pointer, touches and the device tilt.
//
// Sources (devices, input scripts, replays) push events at any time; BeginFrame applies the
// queued events, in order, at the start of a frame, so everything the game reads stays the
// same for the whole frame. Down and Up are true in exactly one frame.
//
// "Horizontal" and "Vertical" follow their keys with smoothing: towards the pressed
// direction at 3 units per second, back to 0 at 3 units per second, and from the other side
// they first snap to 0. GetAxisRaw gives -1, 0 or 1 straight from the keys. A source may also
// set an axis value directly (a stick, a script's `axis` line); it holds until set again, and
// the axis reads whichever of the set value and the keys' value is larger in size.
// "Mouse X" / "Mouse Y" are the pointer's movement in the frame (0.1 per pixel, +Y up) and
// "Mouse ScrollWheel" the wheel's (0.1 per notch).

#include <string>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/touch.h"
#include "platform/math/math.h"

namespace kb {

class InputState {
 public:
  /// Axis units per second the keys drive "Horizontal" and "Vertical" at.
  static constexpr float kKeySensitivity = 3.0f;
  static constexpr float kKeyGravity = 3.0f;
  /// Axis units per pixel of pointer movement, per wheel notch.
  static constexpr float kPointerSensitivity = 0.1f;
  static constexpr float kWheelSensitivity = 0.1f;

  InputState();

  // Reading, for the game. Unknown names read as not pressed / 0 and are logged once.
  bool GetKey(const std::string& name) const;
  bool GetKeyDown(const std::string& name) const;
  bool GetKeyUp(const std::string& name) const;
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  /// Smoothed value, -1..1 for the key axes.
  float GetAxis(const std::string& name) const;
  /// Unsmoothed value.
  float GetAxisRaw(const std::string& name) const;
  /// Pointer buttons: 0 left (or the first finger), 1 right, 2 middle.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  /// Pointer position in pixels, origin at the bottom-left (as the UI measures).
  Vector2 mousePosition() const { return pointer_; }
  /// Pointer movement this frame, pixels.
  Vector2 mouseDelta() const { return pointerDelta_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }
  /// Device tilt: acceleration in g (x right, y up, z out of the screen's back); 0 when no
  /// device reports one.
  Vector3 acceleration() const { return acceleration_; }

  // Feeding, for sources. Events take effect at the next BeginFrame.
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  void SetAxis(const std::string& name, float value);
  void PointerDown(int button, Vector2 pos);
  void PointerUp(int button, Vector2 pos);
  void PointerMove(Vector2 pos);
  /// Wheel notches: +y away from the player.
  void Scroll(Vector2 delta);
  void TouchDown(int fingerId, Vector2 pos);
  void TouchMove(int fingerId, Vector2 pos);
  void TouchUp(int fingerId, Vector2 pos);
  void SetAcceleration(Vector3 g);
  /// Without a tilt sensor, tilt follows "Horizontal" (x = the axis value, z = -1).
  void SetTiltEmulation(bool on);
  /// Lets go of every key, pointer button and finger (the window lost focus).
  void ReleaseAll();
  /// Queues any event (the typed calls above all end here).
  void Push(InputEvent e);

  /// Starts a frame of `dt` real seconds: applies the queued events and the smoothing.
  void BeginFrame(float dt);
  /// The events BeginFrame applied this frame, in order (for recordings).
  const std::vector<InputEvent>& appliedEvents() const { return applied_; }
  /// The `dt` of the last BeginFrame.
  float frameTime() const { return frameTime_; }
  /// Frames begun so far.
  long frameCount() const { return frames_; }

  /// The whole state as text, one fact per line (tests compare runs with it).
  std::string Describe() const;

 private:
  struct AxisState {
    float smoothed = 0, raw = 0;
    bool hasSet = false;
    float set = 0;
  };
  int key(const std::string& name) const;
  int axis(const std::string& name) const;
  void apply(const InputEvent& e);
  float derived(int axisIndex) const;

  std::vector<InputEvent> queue_, applied_;
  std::vector<char> held_, down_, up_;
  std::vector<AxisState> axes_;
  bool pointerHeld_[3] = {}, pointerDown_[3] = {}, pointerUp_[3] = {};
  Vector2 pointer_, pointerDelta_, scroll_;
  std::vector<Touch> touches_;
  std::vector<char> endNextFrame_;  // per touch: lifted in the frame it came down
  Vector3 acceleration_;
  bool tiltEmulation_ = false;
  float frameTime_ = 0;
  long frames_ = 0;
};

}  // namespace kb
