/*
 * Runs short input scripts at ten frames a second and checks in which frame each line takes
 * effect. ScriptRun passes the time and scene name to ScriptSource::Update, which sends due lines
 * to the InputState or to the click, screenshot and quit callbacks, and then begins the frame.
 * Lines that cannot run are logged with their script line and counted in failures(), and RunEnded
 * adds a line that was still waiting.
 */
#include "platform/input/script_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace kb {
namespace {

// The text has to parse, because the script is moved out of the result right after the check.
ScriptSource make(const std::string& text) {
  std::string error;
  auto s = InputScript::Parse(text, "t.txt", error);
  EXPECT_TRUE(s) << error;
  return ScriptSource(std::move(*s));
}

// Steps a script frame by frame at 1/10 s and a given scene per frame range.
struct ScriptRun {
  ScriptSource source;
  InputState input;
  double time = 0;
  // The time advances last, so frame f runs at f / 10 s and a line due at 0.3 takes effect in
  // frame 3.
  void frame(const std::string& scene) {
    source.Update(input, time, scene);
    input.BeginFrame(0.1f);
    time += 0.1;
  }
};

TEST(ScriptSourceTest, TimesCountFromWhenTheAwaitedSceneBecameActive) {
  ScriptRun r{make("0.3 key-down W\n"
                   "0 wait-scene Gameplay\n"
                   "0.5 key-up W\n"
                   "0 wait-scene Gameplay\n"  // needs a new load of the scene
                   "0.2 key-tap C\n"),
              {}};
  std::vector<int> wDown, wUp, cDown, cUp;
  for (int f = 0; f < 40; ++f) {
    // Frames 0-9 in the menu, 10-24 in the first Gameplay, then a reload at frame 25.
    if (f == 25) r.source.SceneActivated("Gameplay", r.time);
    // The scene name stays "Gameplay" across the reload, so the SceneActivated call is what tells
    // the source about it. The second wait-scene would otherwise go on waiting.
    r.frame(f < 10 ? "MainMenu" : "Gameplay");
    if (r.input.GetKeyDown("W")) wDown.push_back(f);
    if (r.input.GetKeyUp("W")) wUp.push_back(f);
    if (r.input.GetKeyDown("C")) cDown.push_back(f);
    if (r.input.GetKeyUp("C")) cUp.push_back(f);
  }
  EXPECT_EQ(wDown, std::vector<int>{3});   // t = 0.3
  EXPECT_EQ(wUp, std::vector<int>{15});    // Gameplay from t = 1.0, + 0.5
  EXPECT_EQ(cDown, std::vector<int>{27});  // reloaded at t = 2.5, + 0.2
  EXPECT_EQ(cUp, std::vector<int>{28});    // a tap lets go the next frame
  EXPECT_TRUE(r.source.finished());
}

TEST(ScriptSourceTest, WaitingHoldsTheLinesAfterIt) {
  ScriptRun r{make("0 wait-scene LevelSelection\n0 key-down Up\n"), {}};
  // Two seconds pass and the key line, due at 0, still does not run: its clock has not started.
  for (int f = 0; f < 20; ++f) r.frame("MainMenu");
  EXPECT_TRUE(r.source.waiting());
  EXPECT_FALSE(r.input.GetKey("Up"));
  // The wait ends and the next line runs within one Update, so the key is already down in the
  // frame the scene arrives.
  r.frame("LevelSelection");
  EXPECT_TRUE(r.input.GetKey("Up"));
  EXPECT_TRUE(r.source.finished());
}

TEST(ScriptSourceTest, ClicksBecomePointerPressesOrFailWithTheReason) {
  ScriptRun r{make("0.1 click Canvas/Play\n0.4 click Canvas/Gone\n0.6 click-at 20 30\n"), {}};
  std::vector<std::string> asked;
  // Stands in for the UI: a click gets either a point to press or a problem, and a problem means
  // that no press is sent.
  r.source.locateUi = [&](const std::string& path) {
    asked.push_back(path);
    ScriptSource::ClickTarget t;
    if (path == "Canvas/Play")
      t.at = Vector2(640, 100);
    else
      t.problem = "covered by Adverts/Video";
    return t;
  };
  test::LogCapture log;
  std::vector<std::string> seen;
  for (int f = 0; f < 9; ++f) {
    r.frame("MainMenu");
    if (r.input.GetMouseButtonDown(0))
      seen.push_back("down " + std::to_string(f) + " " +
                     std::to_string(int(r.input.mousePosition().x)));
    if (r.input.GetMouseButtonUp(0)) seen.push_back("up " + std::to_string(f));
  }
  // Canvas/Play at 0.1 s goes down in frame 1 and up in frame 2. Canvas/Gone at 0.4 s leaves no
  // trace, and click-at follows in frame 6.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1 640", "up 2", "down 6 20", "up 7"}));
  // click-at already has its point and asks for nothing.
  EXPECT_EQ(asked, (std::vector<std::string>{"Canvas/Play", "Canvas/Gone"}));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "t.txt:2: click Canvas/Gone: covered by Adverts/Video");
  EXPECT_EQ(r.source.failures(), 1);
  r.source.RunEnded();  // every line ran: nothing more to report
  EXPECT_EQ(r.source.failures(), 1);
}

TEST(ScriptSourceTest, LinesThatCannotRunAreFailures) {
  // No UI, no screenshots and no quit listener; then a scene that never comes.
  ScriptRun r{make("0.1 click Canvas/Play\n0.2 screenshot a.png\n0.3 quit\n"
                   "0.4 wait-scene Gameplay\n0.1 key-tap C\n"),
              {}};
  test::LogCapture log;
  for (int f = 0; f < 10; ++f) r.frame("MainMenu");
  r.source.RunEnded();
  // Click, screenshot and quit each fail for want of a callback, and RunEnded adds the unfinished
  // wait. The key-tap behind that wait is not counted separately.
  EXPECT_EQ(r.source.failures(), 4);
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_EQ(log.errors[3],
            "t.txt:4: the run ended before this line ran (still waiting for scene "
            "\"Gameplay\")");
}

TEST(ScriptSourceTest, ScreenshotsAndQuitGoToTheirListeners) {
  ScriptRun r{make("0.2 screenshot a.png\n0.2 axis Horizontal -1\n0.5 quit\n"), {}};
  std::vector<std::string> calls;
  r.source.onScreenshot = [&](const std::string& f) {
    calls.push_back("shot " + f);
    // An empty string reports success; failures() stays 0 below.
    return std::string();
  };
  // The time is a sum of 0.1 steps, so adding 0.5 before the cut to int rounds it to the nearest
  // frame.
  r.source.onQuit = [&] { calls.push_back("quit at " + std::to_string(int(r.time * 10 + 0.5))); };
  for (int f = 0; f < 8; ++f) r.frame("Gameplay");
  EXPECT_EQ(calls, (std::vector<std::string>{"shot a.png", "quit at 5"}));
  // A scripted axis skips the key smoothing and still holds its value five frames later.
  EXPECT_EQ(r.input.GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(r.source.failures(), 0);
}

}  // namespace
}  // namespace kb
