/*
 * Checks that input written as text comes back unchanged. A scripted run is recorded frame by
 * frame and then replayed into a fresh InputState, whose Describe text must match the recorded run
 * in every frame. The other tests give damaged recordings to the parser and send one event of each
 * listed type through ToLine and FromLine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace kb {
namespace {

TEST(RecordReplayTest, ReplayRepeatsEveryFrameExactly) {
  kb::test::TempDir dir;
  const std::string path = dir.file("record.txt");
  std::string error;
  // Lines after a wait-scene count from when that scene became active, so "0.9 key-up W" is due
  // 0.9 s into Gameplay.
  auto script = InputScript::Parse(
      "0 wait-scene MainMenu\n"
      "0.1 click Canvas/Play\n"
      "0 wait-scene Gameplay\n"
      "0.05 key-down W\n"
      "0.2 key-down Left\n"
      "0.3 axis Mouse X 0.37\n"
      "0.4 key-up Left\n"
      "0.45 key-down D\n"
      "0.6 key-tap Escape\n"
      "0.7 click-at 12.5 700.25\n"
      "0.9 key-up W\n"
      "0.9 axis Vertical -0.3\n",
      "drive.txt", error);
  ASSERT_TRUE(script) << error;

  // The recorded run: a script plus a finger and a tilt sensor, with uneven frame times as
  // a window run has them.
  std::vector<std::string> recorded;
  std::vector<float> times;
  {
    // The recorder lives in this block, so it is gone before the replay opens the same file.
    ScriptSource source(std::move(*script));
    // There is no UI here, so the click on Canvas/Play gets a fixed point. The empty text means
    // that nothing is in the way.
    source.locateUi = [](const std::string&) {
      return ScriptSource::ClickTarget{Vector2(640.5f, 88), ""};
    };
    InputState input;
    auto recorder = InputRecorder::Open(path);
    ASSERT_TRUE(recorder);
    recorder->SetScreenSize(1280, 720);
    double t = 0;
    for (int f = 0; f < 90; ++f) {
      // Three frames take 1/30 + 1/60 + 1/60 s, so 90 frames last 2 s. Gameplay starts at frame
      // 12, about 0.27 s in, and the last script line is due about 1.17 s in, well before the end.
      float dt = f % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
      source.Update(input, t, f < 12 ? "MainMenu" : "Gameplay");
      if (f == 20) input.TouchDown(0, {100.1f, 200.2f});
      if (f > 20 && f < 30) input.TouchMove(0, {100.1f + f * 0.3f, 200.2f});
      if (f == 30) input.TouchUp(0, {109.1f, 200.2f});
      if (f % 7 == 0) input.SetAcceleration({0.01f * f, -0.2f, -0.98f});
      if (f == 40) input.PointerMove({333.3f, 444.4f});
      if (f == 41) input.Scroll({0, 1.5f});
      // Everything for the frame has to be sent before BeginFrame; the recorder and Describe then
      // look at the same finished frame.
      input.BeginFrame(dt);
      recorder->RecordFrame(input);
      recorded.push_back(input.Describe());
      times.push_back(dt);
      t += dt;
    }
    EXPECT_EQ(recorder->frames(), 90);
  }

  auto replay = ReplaySource::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->frameCount(), 90u);
  EXPECT_EQ(replay->screenSize(), std::make_pair(1280, 720));
  InputState input;
  size_t f = 0;
  // Replays in the order of the recorded run: the frame's length, its events, then BeginFrame.
  while (auto dt = replay->NextFrameTime()) {
    ASSERT_LT(f, recorded.size());
    // An exact comparison, so the text must hold enough digits to give 1/60 back as the same
    // float.
    EXPECT_EQ(*dt, times[f]);
    ASSERT_TRUE(replay->Feed(input));
    input.BeginFrame(*dt);
    // Stops at the first difference, because input state carries over and later frames would
    // differ too.
    ASSERT_EQ(input.Describe(), recorded[f]) << "frame " << f;
    ++f;
  }
  // Catches a replay that ends too early, which the loop alone would not notice.
  EXPECT_EQ(f, recorded.size());
  EXPECT_FALSE(replay->Feed(input));
  // The run really did something worth repeating.
  EXPECT_NE(recorded[60].find("axis Horizontal"), std::string::npos);
  fs::remove(path);
}

TEST(RecordReplayTest, BadRecordingsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "r.txt:1: the recording is empty"},
      {"0 key-down W\n", "r.txt:1: not an input recording"},
      {"kerbside-input 1\nkey-down W\n", "r.txt:2: an event before the first frame line"},
      {"kerbside-input 1\nframe 0.016\nkey-down Jump\n", "r.txt:3: unknown key \"Jump\""},
      {"kerbside-input 1\nframe soon\n", "r.txt:2: frame time \"soon\" is not a number"},
      {"kerbside-input 1\nframe 0.1\npointer-down 5 1 1\n",
       "r.txt:3: \"5\" is not a pointer button"},
      {"kerbside-input 1\nframe 0.1\naccel 1 2\n", "r.txt:3: accel takes 3 values"},
      {"kerbside-input 1\nscreen 0 720\n", "r.txt:2: screen takes a width and a height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ReplaySource::Parse(c.text, "r.txt", error));
    // rfind with position 0 can match at the start only, so this is a prefix test and the message
    // may go on after the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(RecordReplayTest, EveryEventSurvivesItsLine) {
  // One entry per event type, each filling the fields that type uses. A new type is not covered
  // until it gets an entry and the array grows.
  InputEvent events[13];
  using T = InputEvent::Type;
  events[0].type = T::KeyDown, events[0].name = "LeftAlt";
  events[1].type = T::KeyUp, events[1].name = "9";
  // The name contains a space, so the parser must not take its second word for the value.
  events[2].type = T::Axis, events[2].name = "Mouse ScrollWheel", events[2].value = -0.1f;
  events[3].type = T::PointerDown, events[3].id = 2, events[3].pos = {0.1f, 1e7f};
  events[4].type = T::PointerUp, events[4].id = 1, events[4].pos = {-3, 4};
  // Thirds have no short decimal form, so rounding in the text would show up in the exact
  // comparison below.
  events[5].type = T::PointerMove, events[5].pos = {1.0f / 3, 2.0f / 3};
  events[6].type = T::Scroll, events[6].pos = {0, -120};
  events[7].type = T::TouchDown, events[7].id = 4, events[7].pos = {5, 6};
  events[8].type = T::TouchMove, events[8].id = 4, events[8].pos = {7, 8};
  events[9].type = T::TouchUp, events[9].id = 4, events[9].pos = {9, 10};
  // Values near both ends of the float range: a fixed number of decimals would turn 1e-30 into 0.
  events[10].type = T::Acceleration, events[10].vec = {1e-30f, -0.5f, 3.4e38f};
  events[11].type = T::TiltEmulation, events[11].id = 1;
  events[12].type = T::ReleaseAll;
  for (const InputEvent& e : events) {
    SCOPED_TRACE(e.ToLine());
    InputEvent back;
    std::string error;
    ASSERT_TRUE(InputEvent::FromLine(e.ToLine(), back, error)) << error;
    EXPECT_EQ(back, e);
  }
}

}  // namespace
}  // namespace kb
