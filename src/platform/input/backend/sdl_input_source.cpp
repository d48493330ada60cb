/*
 * Turns SDL events into calls on one InputState: named keys, pointer, touches, scrolling, two axes
 * and acceleration. PrepareSdl sets a hint that SDL has to see before its joystick part starts,
 * and Start then opens the devices already present. After that HandleEvent does the work, opening
 * and closing controllers as they come and go. Positions are scaled by the sizes of the latest
 * SetWindowSize, and the stick and trigger readings are kept between events so that each axis can
 * be worked out from all of them.
 */
#include "platform/input/backend/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/log.h"

namespace kb {
namespace {

// Gives null for a key that is not listed, which HandleEvent then ignores. Scancodes stand for
// physical positions, so the names follow the US layout whatever layout the player uses.
const char* keyName(SDL_Scancode sc) {
  static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  // Zero comes last because SDL numbers the digit row 1 to 9 and then 0: SDL_SCANCODE_0 -
  // SDL_SCANCODE_1 is 9.
  static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* fkeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                "F7", "F8", "F9", "F10", "F11", "F12"};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letters[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return digits[sc - SDL_SCANCODE_1];
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return fkeys[sc - SDL_SCANCODE_F1];
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // the phone's back button
      return "Escape";
    case SDL_SCANCODE_SPACE:
      return "Space";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return "Return";
    case SDL_SCANCODE_TAB:
      return "Tab";
    case SDL_SCANCODE_BACKSPACE:
      return "Backspace";
    case SDL_SCANCODE_DELETE:
      return "Delete";
    case SDL_SCANCODE_INSERT:
      return "Insert";
    case SDL_SCANCODE_HOME:
      return "Home";
    case SDL_SCANCODE_END:
      return "End";
    case SDL_SCANCODE_PAGEUP:
      return "PageUp";
    case SDL_SCANCODE_PAGEDOWN:
      return "PageDown";
    case SDL_SCANCODE_UP:
      return "Up";
    case SDL_SCANCODE_DOWN:
      return "Down";
    case SDL_SCANCODE_LEFT:
      return "Left";
    case SDL_SCANCODE_RIGHT:
      return "Right";
    case SDL_SCANCODE_LSHIFT:
      return "LeftShift";
    case SDL_SCANCODE_RSHIFT:
      return "RightShift";
    case SDL_SCANCODE_LCTRL:
      return "LeftControl";
    case SDL_SCANCODE_RCTRL:
      return "RightControl";
    case SDL_SCANCODE_LALT:
      return "LeftAlt";
    case SDL_SCANCODE_RALT:
      return "RightAlt";
    case SDL_SCANCODE_MINUS:
      return "Minus";
    case SDL_SCANCODE_EQUALS:
      return "Equals";
    case SDL_SCANCODE_COMMA:
      return "Comma";
    case SDL_SCANCODE_PERIOD:
      return "Period";
    case SDL_SCANCODE_SLASH:
      return "Slash";
    default:
      return nullptr;
  }
}

// The keys a controller button presses (up to two).
std::vector<const char*> buttonKeys(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return {"JoystickButton0"};
    case SDL_CONTROLLER_BUTTON_B:
      return {"JoystickButton1", "Escape"};  // B goes back, as the back key does
    case SDL_CONTROLLER_BUTTON_X:
      return {"JoystickButton2"};
    case SDL_CONTROLLER_BUTTON_Y:
      return {"JoystickButton3"};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {"JoystickButton4"};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return {"JoystickButton5"};
    case SDL_CONTROLLER_BUTTON_BACK:
      return {"JoystickButton6", "Escape"};
    case SDL_CONTROLLER_BUTTON_START:
      return {"JoystickButton7"};
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return {"JoystickButton8"};
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return {"JoystickButton9"};
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return {"JoystickButton10"};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {"Up"};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {"Down"};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {"Left"};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {"Right"};
    default:
      // An empty list makes the loop in HandleEvent press nothing.
      return {};
  }
}

// A stick value -1..1 with the dead zone in the middle cut out and the rest stretched.
float stick(int16_t raw) {
  constexpr float kDead = 0.19f;
  // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
  float v = std::fmax(-1.0f, raw / 32767.0f);
  float a = std::fabs(v);
  if (a < kDead) return 0;
  // Stretching makes the output start from 0 at the edge of the dead zone, without a jump to 0.19.
  // A deflection of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and full deflection still gives 1.
  return std::copysign((a - kDead) / (1 - kDead), v);
}

// The value further from zero, with its sign; a tie goes to `a`.
float pick(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

SdlInputSource::SdlInputSource(InputState& input) : input_(input) {}

// Closes the handles opened here, so it has to run while SDL is still up.
SdlInputSource::~SdlInputSource() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
  for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
}

void SdlInputSource::PrepareSdl() {
  // Keeps SDL from listing a phone's accelerometer as a joystick; tilt arrives through the sensor
  // events instead.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
}

void SdlInputSource::Start() {
  // SDL reads the file itself when it starts; reading it again here only adds the same
  // mappings, and tells the player when the file is unusable.
  if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && file[0]) {
    // The call returns how many mappings were added, so 0 is not a failure; only a negative result
    // is.
    if (SDL_GameControllerAddMappingsFromFile(file) < 0)
      log::Error(std::string(file) + ": cannot read the game controller mappings (" +
                 SDL_GetError() + ")");
  }
  // Covers controllers plugged in before the start. SDL may announce the same ones again with an
  // added event, which openController recognises.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
  if (SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      // A sensor that fails to open is left out, so it does not count as a tilt source below.
      if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
    }
  }
  // Tilt is emulated only while no accelerometer is open; the first sensor update also turns the
  // emulation off.
  input_.SetTiltEmulation(sensors_.empty());
}

void SdlInputSource::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::WarningOnce("input.controller." + std::to_string(deviceIndex),
                     std::string("input: cannot open game controller (") + SDL_GetError() + ")");
    return;
  }
  // A device index is only a place in SDL's current list and shifts as devices come and go. The
  // instance id stays with the device, and the removed event carries it, so it is the map's key.
  int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (controllers_.count(id)) {
    SDL_GameControllerClose(c);  // already open; SDL counts opens
    return;
  }
  controllers_[id] = c;
  log::Info(std::string("input: game controller \"") + SDL_GameControllerName(c) + "\"");
}

void SdlInputSource::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
  // At least 1, because toPixels divides by both sizes.
  width_ = static_cast<float>(std::max(width, 1));
  height_ = static_cast<float>(std::max(height, 1));
  // Without a known pixel size the window size is used, which makes the scale 1.
  pixelWidth_ = pixelWidth > 0 ? static_cast<float>(pixelWidth) : width_;
  pixelHeight_ = pixelHeight > 0 ? static_cast<float>(pixelHeight) : height_;
}

Vector2 SdlInputSource::toPixels(float x, float y) const {
  // Scales window units to pixels and flips y, so that 0 is the bottom edge. With an 800x600
  // window of 1600x1200 pixels, (200, 150) becomes (400, 1200 - 300 = 900).
  return {x * pixelWidth_ / width_, pixelHeight_ - y * pixelHeight_ / height_};
}

void SdlInputSource::setAxis(int slot, const char* name, float value) {
  // Stick events arrive in streams, so an axis is passed on only when its value differs from the
  // last one sent. Each name needs its own slot for this.
  if (value == sentAxis_[slot]) return;
  sentAxis_[slot] = value;
  input_.SetAxis(name, value);
}

// The readings are shared by all open controllers: the event's device is not looked at, so the
// latest reading of an axis wins.
void SdlInputSource::controllerAxis(int axis, int16_t value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      stickX_ = stick(value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      stickY_ = -stick(value);
      break;  // SDL's y points down
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      leftTrigger_ = std::fmax(0.0f, stick(value));
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      rightTrigger_ = std::fmax(0.0f, stick(value));
      break;
    default:
      return;
  }
  setAxis(0, "Horizontal", stickX_);
  // The triggers act as a second vertical stick, right for up and left for down. Right 0.8 and
  // left 0.3 give 0.5, which beats a stick at 0.4.
  setAxis(1, "Vertical", pick(stickY_, rightTrigger_ - leftTrigger_));
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL send repeated down events; dropping them leaves one KeyDown per
      // press.
      if (e.key.repeat) return;
      const char* name = keyName(e.key.keysym.scancode);
      if (!name) return;
      if (e.type == SDL_KEYDOWN)
        input_.KeyDown(name);
      else
        input_.KeyUp(name);
      return;
    }
    case SDL_MOUSEMOTION:
      input_.PointerMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b < 0) return;
      Vector2 at = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input_.PointerDown(b, at);
      else
        input_.PointerUp(b, at);
      return;
    }
    case SDL_MOUSEWHEEL: {
      // With reversed ("natural") scrolling SDL hands over negated amounts; this turns them back,
      // so a wheel turn means the same under either setting.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input_.Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse posing as a finger
      // Finger positions are fractions of the window, so they become window units first: 0.5 of a
      // width of 800 is 400, which toPixels then scales.
      Vector2 at = toPixels(e.tfinger.x * width_, e.tfinger.y * height_);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        // Ids stay small and are reused: with fingers 0 and 1 down, lifting 0 frees it for the
        // next finger while the other keeps 1.
        int id = 0;  // the smallest id not in use
        auto inUse = [&](int n) {
          return std::any_of(fingers_.begin(), fingers_.end(),
                             [n](auto& f) { return f.second == n; });
        };
        while (inUse(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
        input_.TouchDown(id, at);
        return;
      }
      // A finger that was down when focus was lost has been forgotten, so its later moves and lift
      // end here.
      if (it == fingers_.end()) return;
      if (e.type == SDL_FINGERMOTION) {
        input_.TouchMove(it->second, at);
      } else {
        // Sent before the erase, which would invalidate `it`.
        input_.TouchUp(it->second, at);
        fingers_.erase(it);
      }
      return;
    }
    case SDL_MULTIGESTURE:
      // A pinch zooms like the wheel: spreading the fingers by a tenth of the screen is a notch.
      input_.Scroll({0, e.mgesture.dDist * 10.0f});
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the removed event it is an instance id.
      openController(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      // An unplugged controller sends no further axis events, so a stick held at that moment would
      // otherwise stay deflected.
      stickX_ = stickY_ = leftTrigger_ = rightTrigger_ = 0;
      setAxis(0, "Horizontal", 0);
      setAxis(1, "Vertical", 0);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      for (const char* k : buttonKeys(e.cbutton.button)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          input_.KeyDown(k);
        else
          input_.KeyUp(k);
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(e.caxis.axis, e.caxis.value);
      return;
    case SDL_SENSORUPDATE: {
      // Only a sensor known to be of another kind is dropped; an id that SDL cannot resolve
      // passes.
      SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
      if (s && SDL_SensorGetType(s) != SDL_SENSOR_ACCEL) return;
      if (!sawSensor_) {
        sawSensor_ = true;
        input_.SetTiltEmulation(false);
      }
      // SDL reports the push against gravity in m/s^2; the game reads gravity in g.
      const float g = SDL_STANDARD_GRAVITY;
      // Negated and divided by standard gravity: a device at rest reporting (0, 0, 9.80665) gives
      // (0, 0, -1).
      input_.SetAcceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases that happen while another window has the focus may not arrive here, so
        // everything held is let go now.
        input_.ReleaseAll();
        fingers_.clear();
        stickX_ = stickY_ = leftTrigger_ = rightTrigger_ = 0;
        // Marks 0 as the last value sent, so the next non-zero reading gets through setAxis even
        // when it equals the one from before the focus was lost.
        sentAxis_[0] = sentAxis_[1] = 0;
      }
      return;
    default:
      return;
  }
}

}  // namespace kb
