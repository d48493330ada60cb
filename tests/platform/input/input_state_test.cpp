/*
 * Feeds key, pointer, touch and sensor events into an InputState and checks what it reports once
 * BeginFrame has run. Events sent between two frames gather up, and BeginFrame(dt) turns them into
 * held states, one-frame down and up edges, smoothed axes and touch phases. The tests therefore
 * follow one rhythm: send events, begin a frame, then read. Each test, and each smoothing case,
 * builds its own InputState, so no held key or half-risen axis carries over.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace kb {
namespace {

// One frame of a smoothing case: keys pressed ("+Right") or released ("-Right") before it,
// its length, and what "Horizontal" reads after it.
struct Step {
  // Sent in list order, so {"+Right", "-Right"} is a press followed by its release within the same
  // frame.
  std::vector<std::string> keys;
  float dt;
  float axis, raw;
};

// Any entry that does not start with '+' counts as a release, and the first character is cut off
// either way, so an entry needs its sign and must not be empty.
void press(InputState& in, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (k[0] == '+')
      in.KeyDown(k.substr(1));
    else
      in.KeyUp(k.substr(1));
  }
}

TEST(InputStateTest, KeyAxisSmoothing) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The smoothed value moves by 3 * dt towards the raw one: 0.2 s of Right gives 0.6, and a
  // further 0.1 s after letting go gives 0.3. On a reversal it starts again from 0, so the next
  // 0.1 s reads -0.3, where a plain fall from 0.6 would read 0.3. In the letters case A stays held
  // when D joins it, so raw is 0 and -0.3 climbs back to 0.
  const Case cases[] = {
      {"rises at 3 per second and stops at 1",
       {{{"+Right"}, 0.1f, 0.3f, 1},
        {{}, 0.1f, 0.6f, 1},
        {{}, 0.1f, 0.9f, 1},
        {{}, 0.1f, 1, 1},
        {{}, 0.1f, 1, 1}}},
      {"falls back at 3 per second",
       {{{"+Right"}, 0.2f, 0.6f, 1},
        {{"-Right"}, 0.1f, 0.3f, 0},
        {{}, 0.1f, 0, 0},
        {{}, 0.1f, 0, 0}}},
      {"snaps to 0 when reversed",
       {{{"+Right"}, 0.2f, 0.6f, 1},
        {{"-Right", "+Left"}, 0.1f, -0.3f, -1},
        {{}, 0.1f, -0.6f, -1}}},
      {"letters drive it like arrows", {{{"+A"}, 0.1f, -0.3f, -1}, {{"+D"}, 0.1f, -0.0f, 0}}},
      {"both directions cancel", {{{"+Left", "+Right"}, 0.1f, 0, 0}}},
      {"a tap inside one frame does not move it", {{{"+Right", "-Right"}, 0.1f, 0, 0}}},
      {"a long frame reaches 1 at once", {{{"+Right"}, 1.0f, 1, 1}}},
      {"a frame of 0 changes nothing", {{{"+Right"}, 0.0f, 0, 1}, {{}, 0.1f, 0.3f, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    int frame = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("frame " + std::to_string(++frame));
      press(in, s.keys);
      in.BeginFrame(s.dt);
      // The smoothed value is a sum of float steps and needs a tolerance; raw is exactly -1, 0 or
      // 1 here.
      EXPECT_NEAR(in.GetAxis("Horizontal"), s.axis, 1e-5f);
      EXPECT_EQ(in.GetAxisRaw("Horizontal"), s.raw);
      // Left, Right, A and D must not leak into the other axis.
      EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    }
  }
}

TEST(InputStateTest, SetAxisValueHoldsAndTheLargerSideWins) {
  InputState in;
  in.SetAxis("Vertical", 0.5f);
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Vertical"), 0.5f);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.5f);
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Vertical"), 0.5f);  // holds until set again
  in.KeyDown("S");
  in.BeginFrame(0.1f);  // keys at -0.3: smaller than the set value
  EXPECT_EQ(in.GetAxis("Vertical"), 0.5f);
  // Raw compares the full key value: -1 outweighs 0.5 at once, while the smoothed -0.3 does not
  // yet.
  EXPECT_EQ(in.GetAxisRaw("Vertical"), -1.0f);
  in.BeginFrame(0.1f);  // keys at -0.6
  EXPECT_NEAR(in.GetAxis("Vertical"), -0.6f, 1e-5f);
  // A set value is not clamped to the -1 to 1 range that keys reach.
  in.SetAxis("Mouse X", 2.0f);
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Mouse X"), 2.0f);
}

TEST(InputStateTest, DownAndUpLastExactlyOneFrame) {
  InputState in;
  in.KeyDown("Escape");
  in.KeyDown("Space");
  EXPECT_FALSE(in.GetKey("Escape"));  // nothing changes until the frame begins
  in.BeginFrame(0.016f);
  EXPECT_TRUE(in.GetKey("Escape"));
  EXPECT_TRUE(in.GetKeyDown("Escape"));
  // Buttons are read by name but driven by keys: just Escape and Space are down, and both Jump and
  // Cancel answer.
  EXPECT_TRUE(in.GetButtonDown("Jump"));
  EXPECT_TRUE(in.GetButton("Cancel"));

  in.KeyDown("Escape");  // a repeat while held is no new press
  in.BeginFrame(0.016f);
  EXPECT_TRUE(in.GetKey("Escape"));
  EXPECT_FALSE(in.GetKeyDown("Escape"));
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FALSE(in.GetButtonDown("Jump"));

  in.KeyUp("Escape");
  in.KeyUp("Space");
  in.BeginFrame(0.016f);
  EXPECT_FALSE(in.GetKey("Escape"));
  EXPECT_TRUE(in.GetKeyUp("Escape"));
  EXPECT_TRUE(in.GetButtonUp("Jump"));
  // With no new events, one more frame is enough to clear the up edges.
  in.BeginFrame(0.016f);
  EXPECT_FALSE(in.GetKeyUp("Escape"));
  EXPECT_FALSE(in.GetButtonUp("Jump"));

  // Down and up inside one frame: both show, the key is not held.
  in.KeyDown("C");
  in.KeyUp("C");
  in.BeginFrame(0.016f);
  EXPECT_TRUE(in.GetKeyDown("C"));
  EXPECT_TRUE(in.GetKeyUp("C"));
  EXPECT_FALSE(in.GetKey("C"));
  // A controller button counts for the same button as its key.
  in.KeyDown("JoystickButton0");
  // Space was released several frames ago, so this new press can come from the controller button
  // alone.
  in.BeginFrame(0.016f);
  EXPECT_TRUE(in.GetButtonDown("Jump"));
}

TEST(InputStateTest, UnknownNamesReadAsNothingAndAreLoggedOnce) {
  test::LogCapture log;
  InputState in;
  in.KeyDown("escape");  // names are case-sensitive
  in.BeginFrame(0.016f);
  EXPECT_FALSE(in.GetKey("escape"));
  EXPECT_FALSE(in.GetButton("Fire9"));
  EXPECT_FALSE(in.GetButton("Fire9"));
  EXPECT_EQ(in.GetAxis("Sideways"), 0.0f);
  // Five calls used a bad name, but there are three distinct names: "escape" was sent and read,
  // "Fire9" was read twice and "Sideways" once. The first error belongs to KeyDown, which ran
  // first.
  ASSERT_EQ(log.errors.size(), 3u);
  EXPECT_NE(log.errors[0].find("\"escape\""), std::string::npos);
}

TEST(InputStateTest, PointerButtonsPositionAndMovement) {
  InputState in;
  in.PointerMove({100, 50});
  in.BeginFrame(0.016f);
  in.PointerMove({110, 40});
  in.PointerMove({130, 45});
  in.PointerDown(0, {130, 45});
  in.Scroll({0, 2});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.mousePosition(), Vector2(130, 45));
  // Movement adds up over the frame: (10, -10) and then (20, 5) make (30, -5). The press at the
  // pointer's own position adds nothing.
  EXPECT_EQ(in.mouseDelta(), Vector2(30, -5));
  // The mouse axes are a tenth of the raw amounts: 30 reads as 3.0, -5 as -0.5 and a scroll of 2
  // as 0.2.
  EXPECT_NEAR(in.GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(in.GetAxis("Mouse Y"), -0.5f, 1e-5f);
  EXPECT_NEAR(in.GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_FALSE(in.GetMouseButton(1));

  // A press somewhere else puts the pointer there without counting as movement.
  in.PointerUp(0, {400, 300});
  in.BeginFrame(0.016f);
  EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(in.mousePosition(), Vector2(400, 300));
  in.BeginFrame(0.016f);
  EXPECT_FALSE(in.GetMouseButtonUp(0));
  // A button number that was never pressed reads as not held.
  EXPECT_FALSE(in.GetMouseButton(7));
}

TEST(InputStateTest, TwoFingersTrackedById) {
  InputState in;
  // Writes the touch list as text, such as "0M 1B " for finger 0 moved and finger 1 began. The
  // letters are indexed by the numeric value of the phase, so their order has to follow
  // TouchPhase.
  auto phases = [&] {
    std::string s;
    for (const Touch& t : in.touches()) {
      static const char* names[] = {"B", "M", "S", "E"};
      s += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)] + " ";
    }
    return s;
  };
  in.TouchDown(0, {100, 100});
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "0B ");

  in.TouchDown(1, {500, 200});
  in.TouchMove(0, {110, 90});
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "0M 1B ");
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(10, -10));
  EXPECT_EQ(in.GetTouch(1).position, Vector2(500, 200));

  in.TouchMove(1, {520, 200});
  // Finger 0 sent nothing this frame, so it turns stationary and its delta goes back to zero.
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "0S 1M ");
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(0, 0));

  in.TouchUp(0, {112, 90});
  // The lift also carries a new position. It is taken over, but the phase is ended, not moved.
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "0E 1S ");
  EXPECT_EQ(in.GetTouch(0).position, Vector2(112, 90));

  // An ended touch stays listed for one frame and is then dropped.
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "1S ");
  EXPECT_EQ(in.touchCount(), 1);

  // A finger that lifts in the frame it came down shows began, then ended.
  in.TouchDown(0, {300, 300});
  in.TouchUp(0, {300, 300});
  // Finger 0 now comes after finger 1: the list keeps the order of arrival, not of ids. Its end is
  // held back a frame so that a reader sees both phases.
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "1S 0B ");
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "1S 0E ");
  in.BeginFrame(0.016f);
  EXPECT_EQ(phases(), "1S ");
}

TEST(InputStateTest, TiltFromASensorOrEmulated) {
  InputState in;
  EXPECT_EQ(in.acceleration(), Vector3(0, 0, 0));
  in.SetAcceleration({0.25f, -0.1f, -0.9f});
  in.BeginFrame(0.1f);
  EXPECT_EQ(in.acceleration(), Vector3(0.25f, -0.1f, -0.9f));

  in.SetTiltEmulation(true);
  in.KeyDown("Left");
  // Emulated tilt takes x from the smoothed horizontal keys, 0.1 s of Left giving -0.3, and
  // replaces the sensor's values, so z is -1 and no longer -0.9.
  in.BeginFrame(0.1f);
  EXPECT_NEAR(in.acceleration().x, -0.3f, 1e-5f);
  EXPECT_EQ(in.acceleration().z, -1.0f);
}

TEST(InputStateTest, ReleaseAllLetsGoOfEverything) {
  InputState in;
  in.KeyDown("W");
  in.PointerDown(2, {5, 5});
  in.TouchDown(3, {1, 1});
  in.BeginFrame(0.1f);
  // A second frame moves everything past its first-frame down and began states before the release.
  in.BeginFrame(0.1f);
  in.ReleaseAll();
  in.BeginFrame(0.1f);
  EXPECT_FALSE(in.GetKey("W"));
  EXPECT_TRUE(in.GetKeyUp("W"));
  EXPECT_TRUE(in.GetMouseButtonUp(2));
  ASSERT_EQ(in.touchCount(), 1);
  // GetTouch takes a place in the list, not a finger id: finger 3 is the one touch, at index 0.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  // Raw drops at once, whereas the smoothed value would still be falling from 0.6.
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f);
}

}  // namespace
}  // namespace kb
