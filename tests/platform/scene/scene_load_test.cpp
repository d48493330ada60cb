// Scenes: registered by name and index, built over several frames, and objects that
// survive loads.
#include <gtest/gtest.h>

#include "support/recorder.h"

namespace kb::test {
namespace {

// Registers two small scenes as lists of named build steps. "First" (index 0) has two steps and
// "Second" (index 1) has four, and the tests below count on those numbers for progress values and
// recorder totals. The journal is shared by every Recorder made here, so its counts cover both
// loads of a scene.
void RegisterFixtureScenes(Engine& e, std::shared_ptr<Journal> j) {
  e.RegisterScene("First", 0, [j](SceneBuilder& b) {
    b.Step("keeper", [&b, j] {
      auto& keeper = b.engine().CreateObject("Keeper");
      keeper.AddComponent<Recorder>(j, "keeper");
      b.engine().DontDestroyOnLoad(keeper);
    });
    b.Step("local",
           [&b, j] { b.engine().CreateObject("FirstLocal").AddComponent<Recorder>(j, "first"); });
  });
  e.RegisterScene("Second", 1, [j](SceneBuilder& b) {
    // i is copied into each step, because the steps run after this loop has ended.
    for (int i = 0; i < 4; ++i)
      b.Step("part", [&b, i] { b.engine().CreateObject("Part" + std::to_string(i)); });
  });
}

TEST(Scenes, AsyncLoadReportsProgressAndSwitchesWhenDone) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  RegisterFixtureScenes(engine, journal);
  // The plain load is complete when it returns: FirstLocal is looked up with no frame stepped in
  // between.
  ASSERT_TRUE(engine.LoadScene("First"));
  EXPECT_EQ(engine.activeSceneName(), "First");
  ASSERT_NE(engine.Find("FirstLocal"), nullptr);

  auto op = engine.LoadSceneAsync(1);
  std::vector<float> seen;
  // The limit of 20 frames keeps a load that never finishes from hanging the test; the assertion
  // after the loop then reports it.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    Step(engine);
    seen.push_back(op->progress());
    if (!op->isDone()) {
      // Still the old scene; the parts being built are not in the world yet.
      EXPECT_EQ(engine.activeSceneName(), "First");
      EXPECT_EQ(engine.Find("Part0"), nullptr);
      EXPECT_NE(engine.Find("FirstLocal"), nullptr);
    }
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  // Four steps make quarters: the first frame still reports 0, then each frame adds 1/4, so the
  // load takes five frames. A step added to "Second" changes this list.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(engine.Find("FirstLocal"), nullptr);
  EXPECT_NE(engine.Find("Part3"), nullptr);
}

TEST(Scenes, SurvivorsKeepRunningAcrossTwoLoads) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  RegisterFixtureScenes(engine, journal);
  engine.LoadScene("First");
  GameObject* keeper = engine.Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // This raw pointer stays usable through both loads only because its object is kept across them.
  auto* rec = keeper->GetComponent<Recorder>();
  Step(engine);
  for (const char* scene : {"Second", "First"}) {
    auto op = engine.LoadSceneAsync(scene);
    while (!op->isDone()) Step(engine);
  }
  // The first keeper lived through both loads; the reload of "First" brought a second one.
  EXPECT_EQ(engine.Find("Keeper"), keeper);
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 3u);  // two keepers + FirstLocal
  EXPECT_GT(rec->updates, 5);
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "keeper.OnDestroy"), 0);
  // The one entry comes from the FirstLocal that "Second" replaced; the one built by the reload is
  // still alive.
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "first.OnDestroy"), 1);
}

TEST(Scenes, UnknownSceneFailsWithOneErrorAndNoSwitch) {
  LogCapture capture;
  Engine engine;
  auto journal = std::make_shared<Journal>();
  RegisterFixtureScenes(engine, journal);
  engine.LoadScene("First");
  auto op = engine.LoadSceneAsync("Nowhere");
  // A failed load counts as done at once, so a caller looping until isDone() does not wait
  // forever.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_TRUE(engine.LoadSceneAsync(7)->failed());
  Step(engine, 3);
  EXPECT_EQ(engine.activeSceneName(), "First");
  // One error for each of the three failed requests: by name async, by name direct, and by index
  // 7, where only 0 and 1 are registered.
  EXPECT_EQ(capture.errors.size(), 3u);
}

TEST(Scenes, FindSeesOnlyActiveObjectsAndFindOfTypeCanSeeInactive) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto& a = engine.CreateObject("Car");
  a.setTag("Player");
  auto& b = engine.CreateObject("Car");
  b.setTag("Player");
  b.AddComponent<Recorder>(journal);
  auto& wheel = engine.CreateObject("Wheel", &b.transform());
  wheel.AddComponent<Recorder>(journal);
  b.SetActive(false);
  EXPECT_EQ(engine.Find("Car"), &a);
  // Wheel was never switched off itself; its inactive parent is enough to hide it.
  EXPECT_EQ(engine.Find("Wheel"), nullptr);
  EXPECT_EQ(engine.Find("Car/Wheel"),
            nullptr);  // the first "Car" root has no wheel, the second is inactive
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 0u);
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
  b.SetActive(true);
  // The first "Car" root has no Wheel, so the path search has to go on to the next root of the
  // same name.
  EXPECT_EQ(engine.Find("Car/Wheel"), &wheel);
  EXPECT_EQ(engine.FindWithTag("Player"), &a);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_EQ(b.transform().Find("Wheel"), &wheel.transform());
}

}  // namespace
}  // namespace kb::test
