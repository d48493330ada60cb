#pragma once
// Turns SDL events into input-state events: keyboard (the phone's back key is "Escape"),
// mouse, touches (each finger by a small id), game controllers from SDL's controller
// database (honouring SDL_GAMECONTROLLERCONFIG_FILE) and the device accelerometer, read as a
// sensor and never as a joystick. Without an accelerometer, tilt is emulated from
// "Horizontal". Used by the window backend only.
//
// Controllers: the bottom face button is "JoystickButton0" ("Jump"), right 1, left 2, top 3,
// shoulders 4 and 5, back 6 (also "Escape"), start 7 ("Submit"), stick presses 8 and 9; the
// d-pad presses the arrow keys; the left stick sets "Horizontal" and "Vertical", the
// triggers set "Vertical" (right +, left -) when they are pressed further than the stick.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/input_state.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace kb {

class SdlInputSource {
 public:
  explicit SdlInputSource(InputState& input);
  ~SdlInputSource();
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  /// Call before SDL_Init: keeps the accelerometer from posing as a joystick.
  static void PrepareSdl();
  /// Call after SDL_Init(... SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR): loads the controller
  /// file named by SDL_GAMECONTROLLERCONFIG_FILE (an unreadable one is logged), opens the
  /// controllers and the accelerometer present now.
  void Start();

  /// The window's size in the units of SDL's mouse events and in pixels (they differ on high
  /// density screens); call it at start and on every resize. Positions are reported in
  /// pixels from the bottom-left.
  void SetWindowSize(int width, int height, int pixelWidth = 0, int pixelHeight = 0);

  /// Handles one event; events that are not input are ignored.
  void HandleEvent(const SDL_Event& e);

 private:
  Vector2 toPixels(float x, float y) const;
  void controllerAxis(int axis, int16_t value);
  void openController(int deviceIndex);
  void setAxis(int slot, const char* name, float value);

  InputState& input_;
  float width_ = 1, height_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our small id
  std::map<int32_t, _SDL_GameController*> controllers_;
  std::vector<_SDL_Sensor*> sensors_;
  bool sawSensor_ = false;
  float stickX_ = 0, stickY_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
  float sentAxis_[2] = {0, 0};  // last "Horizontal", "Vertical" values sent
};

}  // namespace kb
