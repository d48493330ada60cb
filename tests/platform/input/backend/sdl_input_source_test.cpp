/*
 * Feeds hand-made SDL events to SdlInputSource and checks what the game then reads from
 * InputState. Events go in through HandleEvent(), frame() starts a new input frame, and only then
 * are keys, axes and touches read. Since presses, releases and touch phases belong to a single
 * frame, the number and place of the frame() calls matter as much as the events. The last test
 * runs against a real SDL start-up instead of the fixture.
 */
#include "platform/input/backend/sdl_input_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace kb {
namespace {

// The event is zeroed first, so fields that a test does not set have a known value. The same holds
// for the two helpers below.
SDL_Event key(Uint32 type, SDL_Scancode sc, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The source keeps working on the input state it is given, so input must be declared first:
// members are built in this order and destroyed in reverse.
class SdlInputSourceTest : public ::testing::Test {
 protected:
  // Finger fractions need a window size before they can become pixels.
  void SetUp() override { source.SetWindowSize(800, 600); }
  void frame() { input.BeginFrame(1.0f / 60); }
  InputState input;
  SdlInputSource source{input};
};

TEST_F(SdlInputSourceTest, KeysByTheirGameNames) {
  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL));
  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_F12));
  frame();
  EXPECT_TRUE(input.GetKey("LeftControl"));
  EXPECT_TRUE(input.GetKeyDown("Escape"));  // the phone's back key
  EXPECT_TRUE(input.GetKey("F12"));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);

  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // auto-repeat is no press
  source.HandleEvent(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
  frame();
  // W is still held from the first frame, so a repeated key-down must not count as a new press.
  EXPECT_FALSE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKeyUp("Escape"));
}

TEST_F(SdlInputSourceTest, MouseInPixelsFromTheBottomLeft) {
  source.SetWindowSize(800, 600, 1600, 1200);  // a high density screen
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 100;
  source.HandleEvent(move);
  frame();
  // The drawable is twice the window size, so (100, 100) becomes (200, 200) in pixels. Counting y
  // from the bottom gives 1200 - 200 = 1000.
  EXPECT_EQ(input.mousePosition(), Vector2(200, 1000));
  move.motion.x = 110;
  move.motion.y = 90;
  source.HandleEvent(move);
  source.HandleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 110, 90));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  source.HandleEvent(wheel);
  frame();
  // The mouse moved 10 window units each way, which is 20 pixels, and the axis gives 0.1 per
  // pixel.
  EXPECT_NEAR(input.GetAxis("Mouse X"), 2.0f, 1e-5f);  // 20 pixels to the right
  EXPECT_NEAR(input.GetAxis("Mouse Y"), 2.0f, 1e-5f);  // 20 pixels up
  EXPECT_NEAR(input.GetAxis("Mouse ScrollWheel"), -0.1f, 1e-5f);
  EXPECT_TRUE(input.GetMouseButtonDown(2));
}

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndWindowPositions) {
  source.HandleEvent(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  source.HandleEvent(finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f));
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // 0.25 of 800 is 200. The y is flipped: (1 - 0.5) * 600 = 300, and for the second finger (1 -
  // 0.25) * 600 = 450.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 300));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vector2(600, 450));

  source.HandleEvent(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  source.HandleEvent(finger(SDL_FINGERMOTION, 42, 0.8f, 0.25f));
  frame();
  // A lifted finger stays in the list for one more frame so that the game can see it end.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
  // The freed id is given to the next finger.
  source.HandleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  frame();
  ASSERT_EQ(input.touchCount(), 2);
  // Index and id differ here: finger 42 has moved up to index 0 but keeps id 1, and the new finger
  // at index 1 takes the free id 0.
  EXPECT_EQ(input.GetTouch(1).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlInputSourceTest, ControllerButtonsSticksAndTriggers) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  source.HandleEvent(b);
  b.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
  source.HandleEvent(b);
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The negative end reaches one step further than the positive one, 32767, yet must still give
  // exactly -1.
  a.caxis.value = -32768;
  source.HandleEvent(a);
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  a.caxis.value = 3000;  // inside the dead zone
  source.HandleEvent(a);
  a.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  a.caxis.value = 32767;
  source.HandleEvent(a);
  frame();
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);  // the throttle trigger

  a.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  a.caxis.value = 32767;  // both triggers: they cancel
  source.HandleEvent(a);
  frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);

  // B goes back as the back key does.
  b.type = SDL_CONTROLLERBUTTONUP;
  // The event still names the Back button, so this releases it. Escape has to be up before B is
  // pressed, or the check below could not tell a new press.
  source.HandleEvent(b);
  frame();
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  source.HandleEvent(b);
  frame();
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(input.GetKeyDown("JoystickButton1"));
}

TEST_F(SdlInputSourceTest, AccelerometerGivesTiltInG) {
  input.SetTiltEmulation(true);
  SDL_Event s{};
  s.type = SDL_SENSORUPDATE;
  s.sensor.data[0] = 0;
  s.sensor.data[1] = 0;
  // SDL reports m/s², so one standard gravity becomes 1 g. The sign is turned round: a device
  // lying flat gives z = -1.
  s.sensor.data[2] = SDL_STANDARD_GRAVITY;  // lying flat, screen up
  source.HandleEvent(s);
  frame();
  EXPECT_EQ(input.acceleration(), Vector3(0, 0, -1));
  input.KeyDown("Left");  // a real sensor ends the emulation
  frame();
  EXPECT_EQ(input.acceleration(), Vector3(0, 0, -1));
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGo) {
  source.HandleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  source.HandleEvent(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  frame();
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or finger-up event is sent, so the loss of focus alone must release the key and end
  // the touch.
  source.HandleEvent(w);
  frame();
  EXPECT_FALSE(input.GetKey("Up"));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(SdlInputSourceStartTest, StartsWithoutDevicesAndReportsABadControllerFile) {
  ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", "/nonexistent/gamecontrollerdb.txt", 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Called before SDL_Init(), once the environment variables that SDL reads are set.
  SdlInputSource::PrepareSdl();
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR), 0) << SDL_GetError();
  test::LogCapture log;
  {
    // The inner block destroys the source while SDL is still running, ahead of SDL_Quit().
    InputState input;
    SdlInputSource source(input);
    source.Start();
    input.KeyDown("Right");
    input.BeginFrame(0.1f);
    // No accelerometer here: tilt follows the steering keys.
    EXPECT_NEAR(input.acceleration().x, 0.3f, 1e-5f);
  }
  SDL_Quit();
  ::unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
  // Stops the test unless there is exactly one error, so the index in the next line is valid.
  ASSERT_EQ(log.Errors(), 1);
  EXPECT_NE(log.errors[0].find("/nonexistent/gamecontrollerdb.txt"), std::string::npos);
}

}  // namespace
}  // namespace kb
