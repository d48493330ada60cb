// The order of lifecycle calls and the activation rules, as a table of small scenes.
#include <gtest/gtest.h>

#include <functional>

#include "support/recorder.h"

namespace kb::test {
namespace {

// Each case pairs a scene script with the exact journal it must leave, and one parameterised test
// runs them all on a fresh engine. Recorders append their callbacks to a shared journal, while
// scripts may add marker lines to show what happened before or after a step. Separate tests below
// cover destruction inside Awake, exceptions in Update and the fixed-step rate, where counters or
// an empty journal say more than a call list.
struct LifecycleCase {
  const char* name;
  /// Builds the scene and drives it; returns nothing, the journal is compared afterwards.
  std::function<void(Engine&, std::shared_ptr<Journal>)> run;
  Journal expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsInOrder) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  GetParam().run(engine, journal);
  // Compared while the engine is still alive, so callbacks from its teardown are not part of the
  // expected list.
  EXPECT_EQ(*journal, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"CreatedActive",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& r = e.CreateObject("A").AddComponent<Recorder>(j);
       // Set before the first step, since frame callbacks reach the journal only with this on; the
       // cases that leave it off list no Update or LateUpdate.
       r.recordFrames = true;
       Step(e, 2);
     },
     {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}},
    {"CreatedInactiveThenActivated",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& go = e.CreateObject("A");
       // Must come before AddComponent: on an active object Awake and OnEnable would run at once,
       // ahead of the marker.
       go.SetActive(false);
       go.AddComponent<Recorder>(j);
       Step(e, 3);
       j->push_back("--activate");
       go.SetActive(true);
       Step(e);
     },
     {"--activate", "Awake", "OnEnable", "Start"}},
    {"ChildWakesWhenParentActivates",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& parent = e.CreateObject("P");
       parent.SetActive(false);
       auto& child = e.CreateObject("C", &parent.transform());
       // The child's recorder is added first on purpose: the expected order is still parent first,
       // so waking follows the hierarchy and not the order of adding.
       child.AddComponent<Recorder>(j, "child");
       parent.AddComponent<Recorder>(j, "parent");
       Step(e);
       parent.SetActive(true);
       Step(e);
       parent.SetActive(false);
     },
     {"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable", "parent.Start",
      "child.Start", "parent.OnDisable", "child.OnDisable"}},
    {"DisabledBehaviourIsCreatedButNotStarted",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& go = e.CreateObject("A");
       go.SetActive(false);
       auto& r = go.AddComponent<Recorder>(j);
       // Disabling before activation separates the callbacks: Awake needs only an active object,
       // while OnEnable and Start wait until the behaviour is enabled too.
       r.setEnabled(false);
       go.SetActive(true);
       Step(e, 2);
       j->push_back("--enable");
       r.setEnabled(true);
       r.recordFrames = true;
       Step(e);
     },
     {"Awake", "--enable", "OnEnable", "Start", "Update", "LateUpdate"}},
    {"DeactivatedWithPendingCallStillRunsIt",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& go = e.CreateObject("A");
       auto& r = go.AddComponent<Recorder>(j);
       Step(e);
       r.Invoke("Ping", 0.1f);
       go.SetActive(false);
       Step(e, 10);
       // The single update comes from the step before deactivation; the ten inactive frames add
       // none, yet they cover 0.167 s, enough for the 0.1 s call to run.
       EXPECT_EQ(r.updates, 1);
     },
     {"Awake", "OnEnable", "Start", "OnDisable", "Ping"}},
    {"DestroyedWithPendingCallNeverRunsIt",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& go = e.CreateObject("A");
       auto& r = go.AddComponent<Recorder>(j);
       // Taken before the destruction so that the object's end can be observed; the plain
       // reference must not be used after it.
       Ref<Recorder> ref(r);
       Step(e);
       r.Invoke("Ping", 0.1f);
       e.Destroy(&go);
       EXPECT_TRUE(ref);  // deferred to the end of the frame
       Step(e, 10);
       EXPECT_FALSE(ref);
       EXPECT_EQ(e.pendingInvokeCount(), 0u);
     },
     {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}},
    {"DestroyImmediateTakesTheSubtree",
     [](Engine& e, std::shared_ptr<Journal> j) {
       auto& parent = e.CreateObject("P");
       auto& child = e.CreateObject("C", &parent.transform());
       parent.AddComponent<Recorder>(j, "parent");
       child.AddComponent<Recorder>(j, "child");
       Ref<GameObject> childRef(child);
       // Takes effect before it returns, so the checks need no step. OnDisable runs parent first,
       // but OnDestroy runs child first.
       e.DestroyImmediate(&parent);
       EXPECT_FALSE(childRef);
       EXPECT_EQ(e.Find("C"), nullptr);
       Step(e);
     },
     {"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable", "parent.OnDisable",
      "child.OnDisable", "child.OnDestroy", "parent.OnDestroy"}},
    {"TemplateCopyWakesTogether",
     [](Engine& e, std::shared_ptr<Journal> j) {
       // The "built" markers show that waking is held back until the builder returns: both come
       // before root.Awake, though the recorder was added to root before the first marker.
       Template t("Pair", [j](Engine& en) -> GameObject& {
         auto& root = en.CreateObject("Root");
         root.AddComponent<Recorder>(j, "root");
         j->push_back("built root");
         auto& kid = en.CreateObject("Kid", &root.transform());
         kid.AddComponent<Recorder>(j, "kid");
         j->push_back("built kid");
         return root;
       });
       GameObject& copy = e.Instantiate(t, {1, 2, 3}, Quaternion::identity());
       EXPECT_TRUE(copy.activeInHierarchy());
       // The kid was given no position of its own, so y = 2 comes from the root placed at {1, 2,
       // 3}.
       EXPECT_FLOAT_EQ(copy.transform().GetChild(0).position().y, 2.0f);
     },
     {"built root", "built kid", "root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A behaviour that destroys its own object in Awake (a duplicate singleton) must not
// receive anything else, and neither must the components after it.
class SelfDestroyer : public Behaviour {
  KB_BEHAVIOUR(SelfDestroyer)
 public:
  void Awake() override { engine().DestroyImmediate(&gameObject()); }
};

TEST(EngineLifecycle, DestroyInsideAwakeStopsEverything) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto& go = engine.CreateObject("Dup");
  // Keeps both components asleep until they are in place; otherwise the first would destroy the
  // object as it was added, leaving `go` dangling for the next line.
  go.SetActive(false);
  go.AddComponent<SelfDestroyer>();
  go.AddComponent<Recorder>(journal);
  Ref<GameObject> ref(go);
  go.SetActive(true);
  Step(engine, 2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(journal->empty());
}

class Thrower : public Behaviour {
  KB_BEHAVIOUR(Thrower)
 public:
  void Update() override {
    // Counted before the failing access, so the counter also includes calls that throw.
    ++calls;
    Ref<GameObject> none;
    none->name();  // a missing reference: logged, the frame goes on
  }
  int calls = 0;
};

TEST(EngineLifecycle, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto& t = engine.CreateObject("T").AddComponent<Thrower>();
  auto& r = engine.CreateObject("R").AddComponent<Recorder>(journal);
  Step(engine, 3);
  EXPECT_EQ(t.calls, 3);
  EXPECT_EQ(r.updates, 3);
  // One error per frame, not one overall: the behaviour stays enabled after a failure and is
  // called again in the next frame.
  ASSERT_EQ(capture.errors.size(), 3u);
  EXPECT_NE(capture.errors[0].find("Thrower on 'T' failed in Update"), std::string::npos);
}

TEST(EngineLifecycle, FixedUpdateRunsAtFiftyHertzOfScaledTime) {
  Engine engine;
  auto journal = std::make_shared<Journal>();
  auto& r = engine.CreateObject("A").AddComponent<Recorder>(journal);
  Step(engine, 60);  // one second
  // Summing 1/60 s in floating point can leave the last fixed step on either side of the
  // one-second mark, hence the tolerance of one.
  EXPECT_NEAR(r.fixedUpdates, 50, 1);
  engine.time().setTimeScale(0.5f);
  int before = r.fixedUpdates;
  Step(engine, 60);
  // Sixty frames at half speed are 0.5 s of game time, and 0.5 * 50 = 25 steps.
  EXPECT_NEAR(r.fixedUpdates - before, 25, 1);
}

}  // namespace
}  // namespace kb::test
