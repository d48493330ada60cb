// The car chase in a small scene: the starter's offer and its slow-motion intro, the
// fleeing car's route and catch, the end on the complete or pause panel, and the time-up.
#include "content/gameplay/car_chase.h"

#include <gtest/gtest.h>

#include "content/assets.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/job_starters.h"
#include "content/world/level_table.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/missions/CarChaseAnimCamera.h"
#include "game/missions/CollisionScript.h"
#include "game/missions/StartCarChaseLevel.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace kb::game::test {
namespace {

// Drives a chase starter and a fleeing car through simulated time and checks what is visible, paid
// and counted after each stage. ChaseScene wires the two by hand from bare objects, while
// BuiltChase gets them from the content builders with the HUD those build. Both run on the engine,
// prefs and countdown of GameplayFixture. A test usually goes through the starter first, by its
// own delay, an accepted offer or RunIntro, because the fleeing car and the countdown only come
// alive when the intro ends. Hits are then fed in through Hit or produced by physics.
struct ChaseScene : GameplayFixture {
  explicit ChaseScene(int freeMode, bool startByItself = false) {
    prefs->SetInt("isFreeMode", freeMode);
    prefs->SetInt("SelectedLevel", 0);
    prefs->SetInt("UnlockedLevels", 1);
    prefs->SetInt("TotalCoins", 100);
    auto obj = [&](const char* name, Transform* parent = nullptr, bool active = true) {
      auto& g = engine.CreateObject(name, parent);
      g.SetActive(active);
      return &g;
    };
    blackout = obj("Blackout", nullptr, false);
    offer = obj("Offer", nullptr, false);
    title = &obj("Title", &offer->transform())->AddComponent<Text>();
    description = &obj("Description", &offer->transform())->AddComponent<Text>();
    accept = &obj("Accept", &offer->transform())->AddComponent<Button>();
    timeSlot = obj("TimeSlot", nullptr, false);
    controls = obj("Controls");
    mainCamera = obj("MainCamera");
    reward = obj("Reward", nullptr, false);
    otherJob = obj("OtherStarter", nullptr, false);

    // The player's car: body collider, cabin, beacon (inactive), starter collider.
    car = obj("Car");
    car->setTag("Player");
    // Gravity is off so that the car keeps its height of 0.5 without this scene building a road
    // under it.
    carBody = &car->AddComponent<Rigidbody>();
    carBody->setUseGravity(false);
    car->transform().setPosition({40, 0.5f, -50});
    // The car starts away from PlayerPosition and already moving, so the checks that the starter
    // places it and stops it cannot pass by accident.
    carBody->setVelocity({3, 0, 4});
    auto* shell = obj("Body", &car->transform());
    shell->setTag("VehicleBody");
    bodyCollider = &shell->AddComponent<BoxCollider>();
    bodyCollider->setSize({1.8f, 1.2f, 4.2f});
    obj("Cabin", &car->transform());
    beacon = obj("Beacon", &car->transform(), false);
    auto* pc = obj("PlayerCollider", &car->transform());
    pc->setTag("PlayerCollider");
    playerCollider = &pc->AddComponent<BoxCollider>();
    playerCollider->setIsTrigger(true);

    // A traffic car that may bump into the fleeing one.
    auto* traffic = obj("Traffic");
    trafficCollider = &traffic->AddComponent<BoxCollider>();
    traffic->transform().setPosition({-40, 0.5f, 0});

    // The chase set: fleeing car on a straight route north, the intro camera.
    set = obj("ChaseSet");
    // Inactive until the chase begins. The tests read this flag to tell the intro from the chase.
    fleeing = obj("ChaseCar", &set->transform(), false);
    fleeing->transform().setPosition({0, 0.5f, 30});
    fleeing->AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
    mover = &fleeing->AddComponent<WaypointMover>();
    // The route is 1970 units long, which at speed 5 takes 394 s. The car therefore cannot run out
    // of road within the 200 s countdown, even in the time-up test.
    mover->points = {{0, 0.5f, 30}, {0, 0.5f, 2000}};
    mover->loop = false;
    mover->speed = 5;
    hit = &fleeing->AddComponent<CollisionScript>();
    hit->rewardUI = Ref<GameObject>(*reward);
    hit->time = Ref<GameObject>(*timeSlot);
    hit->timer = Ref<Timer>(*timer);
    // The first entry is an empty reference on purpose: ending the chase has to get past it and
    // still switch on OtherStarter, which begins inactive.
    hit->otherJobs = {Ref<GameObject>(), Ref<GameObject>(*otherJob)};
    anim = obj("ChaseAnim", &set->transform(), false);
    anim->transform().setPosition({10, 5, 10});
    anim->AddComponent<CarChaseAnimCamera>().car = Ref<Transform>(fleeing->transform());

    auto* zone = obj("Starter");
    auto& place = *obj("PlayerPosition", &zone->transform());
    place.transform().SetPositionAndRotation({0, 0.5f, 0}, Quaternion::Euler(0, 90, 0));
    starter = &zone->AddComponent<StartCarChaseLevel>();
    // With false, the starter waits for an accepted offer or for a direct call to AnimationStart,
    // as in RunIntro.
    starter->startByItself = startByItself;
    starter->UI = Ref<GameObject>(*offer);
    starter->title = Ref<Text>(*title);
    starter->description = Ref<Text>(*description);
    starter->playerPosition = Ref<Transform>(place.transform());
    starter->ChaseAnim = Ref<GameObject>(*anim);
    starter->intelligentCar = Ref<GameObject>(*fleeing);
    starter->blackout = Ref<GameObject>(*blackout);
    starter->acceptButton = Ref<Button>(*accept);
    starter->timer = Ref<Timer>(*timer);
    starter->time = Ref<GameObject>(*timeSlot);
    starter->mobileControls = Ref<GameObject>(*controls);
    starter->MainCamera = Ref<GameObject>(*mainCamera);
    // Runs a frame only after every reference above is set. The waits in the tests count from
    // here.
    Step();
  }
  float scale() const { return engine.time().timeScale(); }
  /// From the start sequence to the chase: 1 s of blackout, then 3 s of game time at 0.2.
  void RunIntro() {
    // Calls the start sequence directly, skipping both the offer and the starter's own delay.
    starter->AnimationStart();
    Seconds(1.05f);
    // 3 s of game time at scale 0.2 take 3 / 0.2 = 15 s of real time. The extra 0.05 s of the wait
    // before carries over, so the pair ends just past the 16 s mark with the chase running.
    Seconds(15.0f);
  }
  // Reports a collision straight to the handler without physics, so a test can pick the collider
  // and the moment. Only the collider and its object are filled in; a handler that reads contact
  // data would need more here.
  void Hit(Collider& by) {
    Collision c;
    c.collider = &by;
    c.gameObject = &by.gameObject();
    hit->OnCollisionEnter(c);
  }
  bool panel(const Ref<GameObject>& p) const { return p->activeSelf(); }

  GameObject *blackout, *offer, *timeSlot, *controls, *mainCamera, *reward, *otherJob;
  // The objects set, fleeing and anim, like mover and hit below, belong to ChaseSet, which is gone
  // once a catch has played out. Do not use these pointers after that point.
  GameObject *car, *beacon, *set, *fleeing, *anim;
  Text *title, *description;
  Button* accept;
  Rigidbody* carBody;
  BoxCollider *bodyCollider, *playerCollider, *trafficCollider;
  WaypointMover* mover;
  CollisionScript* hit;
  StartCarChaseLevel* starter;
};

TEST(CarChase, StartsByItselfWithASlowMotionIntroThenTheChaseAt0320) {
  ChaseScene s(0, /*startByItself=*/true);
  // The two waits bracket the delay of 0.5 s: at 0.45 s nothing has happened, at 0.55 s the
  // blackout is up.
  s.Seconds(0.45f);
  EXPECT_FALSE(s.blackout->activeSelf());
  s.Seconds(0.1f);  // 0.5 s after the starter's first frame, no button pressed
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.controls->activeSelf());
  EXPECT_LT(Vector3::Distance(s.car->transform().position(), {0, 0.5f, 0}), 1e-3f);
  EXPECT_LT(s.carBody->velocity().magnitude(), 1e-3f);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);

  s.Seconds(1.0f);  // StartAnim
  EXPECT_FLOAT_EQ(s.scale(), 0.2f);
  EXPECT_FALSE(s.mainCamera->activeSelf());
  EXPECT_TRUE(s.anim->activeSelf());
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_FALSE(s.fleeing->activeSelf());
  // The intro camera looks at the fleeing car.
  Vector3 to = (s.fleeing->transform().position() - s.anim->transform().position()).normalized();
  // A dot product above 0.999 allows an error of about 2.5 degrees. The target is still inactive
  // here, but its transform already gives the direction.
  EXPECT_GT(Vector3::Dot(s.anim->transform().forward(), to), 0.999f);

  // Slow motion began about 1.5 s in and ends near 16.5 s. This wait stops at 16.35 s, shortly
  // before the switch.
  s.Seconds(14.8f);  // 3 s of game time is 15 s of real time
  EXPECT_FLOAT_EQ(s.scale(), 0.2f);
  EXPECT_FALSE(s.fleeing->activeSelf());
  // Steps frame by frame and stops on the very frame the fleeing car appears. A longer wait would
  // let the countdown leave 03:20 and the blackout disappear before they are checked. The bound of
  // 30 steps keeps a failure from looping forever.
  for (int i = 0; i < 30 && !s.fleeing->activeSelf(); ++i) s.Step();  // LevelStart
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  EXPECT_TRUE(s.mainCamera->activeSelf());
  EXPECT_FALSE(s.anim->activeSelf());
  EXPECT_TRUE(s.beacon->activeSelf());
  EXPECT_TRUE(s.fleeing->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_TRUE(s.timeSlot->activeSelf());
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_TRUE(s.timer->isRunning);
  // The countdown starts at 200 s, which is 3 * 60 + 20.
  EXPECT_EQ(s.shown(), "03:20");
  s.Seconds(1.0f);
  EXPECT_FALSE(s.blackout->activeSelf());
  // The fleeing car is on its way north.
  EXPECT_GT(s.fleeing->transform().position().z, 33.0f);
}

TEST(CarChase, FreeMapStarterWaitsForTheOffer) {
  ChaseScene s(1);
  // Far longer than the 0.5 s after which a starter with startByItself set would have begun.
  s.Seconds(3.0f);
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  EXPECT_FALSE(s.fleeing->activeSelf());
  EXPECT_FALSE(s.timer->isRunning);
}

TEST(CarChase, OfferShowsForThePlayerColliderAndAcceptStartsTheIntro) {
  ChaseScene s(1);
  // The trigger handlers are called directly, so the car does not have to be driven into the zone.
  s.starter->OnTriggerEnter(*s.bodyCollider);  // not the starter collider
  EXPECT_FALSE(s.offer->activeSelf());
  s.starter->OnTriggerEnter(*s.playerCollider);
  EXPECT_TRUE(s.offer->activeSelf());
  EXPECT_EQ(s.title->text, "Car Chase");
  EXPECT_EQ(s.description->text, "Chase the fast moving car before it causes any Damage.");
  s.starter->OnTriggerExit(*s.playerCollider);
  EXPECT_FALSE(s.offer->activeSelf());
  s.accept->onClick.Invoke();  // listeners were removed on leaving
  EXPECT_FALSE(s.blackout->activeSelf());

  // Entering a second time shows that the listener removed on leaving is added again.
  s.starter->OnTriggerEnter(*s.playerCollider);
  s.accept->onClick.Invoke();
  EXPECT_FALSE(s.offer->activeSelf());
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.controls->activeSelf());
  s.Seconds(1.05f);
  EXPECT_FLOAT_EQ(s.scale(), 0.2f);
}

TEST(CarChase, OnlyThePlayersCarBodyCatchesTheFleeingCar) {
  ChaseScene s(0);
  s.RunIntro();
  s.Hit(*s.trafficCollider);
  s.Hit(*s.playerCollider);
  // A catch plays out over 3 s, so a wait of 4 s would also expose a delayed reaction to either
  // hit.
  s.Seconds(4.0f);
  EXPECT_FALSE(s.mover->stopped());
  // The fleeing car is built without a Rigidbody and gains one when caught, so null means that no
  // catch began.
  EXPECT_EQ(s.fleeing->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(s.reward->activeSelf());
  EXPECT_TRUE(s.timer->isRunning);
}

// A catch in a career level and in free drive, by one hit and by several.
TEST(CarChase, CatchShowsTheRewardThenEndsTheChaseOnce) {
  struct Case {
    int freeMode;
    int hits;
  };
  // Free mode decides the payout and the end panel. The repeated hits, 0.5 s apart, land while the
  // first catch is still playing out and must not end the chase again.
  for (Case c : {Case{0, 1}, Case{0, 3}, Case{1, 1}, Case{1, 2}}) {
    SCOPED_TRACE(testing::Message() << "free " << c.freeMode << ", hits " << c.hits);
    ChaseScene s(c.freeMode);
    s.RunIntro();
    for (int i = 0; i < c.hits; ++i) {
      s.Hit(*s.bodyCollider);
      s.Seconds(0.5f);
    }
    EXPECT_TRUE(s.mover->stopped());
    Rigidbody* body = s.fleeing->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 900.0f);

    // One hit has used 0.5 s and leaves 0.55 s to wait; two leave 0.05 s. Three have already used
    // 1.5 s, which is past the mark but still before the reward is hidden at 3 s.
    s.Seconds(1.0f - 0.5f * c.hits + 0.05f);  // 1 s after the first hit
    EXPECT_TRUE(s.reward->activeSelf());
    EXPECT_FALSE(s.beacon->activeSelf());
    EXPECT_FALSE(s.timer->isRunning);
    EXPECT_FALSE(s.timeSlot->activeSelf());
    EXPECT_FALSE(s.otherJob->activeSelf());

    s.Seconds(2.0f);  // 3 s after the first hit
    EXPECT_FALSE(s.reward->activeSelf());
    EXPECT_TRUE(s.otherJob->activeSelf());
    s.Seconds(3.0f);  // later hits' calls went with the car
    EXPECT_EQ(s.engine.Find("ChaseSet"), nullptr);
    // A career catch pays 500 once, taking 100 to 600; paying for a second hit would show as 1100.
    // Free drive pays nothing and unlocks nothing.
    EXPECT_EQ(s.prefs->GetInt("TotalCoins", 0), c.freeMode ? 100 : 600);
    EXPECT_EQ(s.prefs->GetInt("UnlockedLevels", 0), c.freeMode ? 1 : 2);
    EXPECT_EQ(s.panel(s.buttons->gameCompleteScreen), c.freeMode == 0);
    EXPECT_EQ(s.panel(s.buttons->gamePauseScreen), c.freeMode == 1);
    EXPECT_FALSE(s.panel(s.buttons->timeUpScreen));
  }
}

TEST(CarChase, ChaseNotCaughtIn200SecondsEndsInTimeUp) {
  ChaseScene s(1);
  s.RunIntro();
  // RunIntro ends slightly into the chase, so this stops near 199 s and the next wait crosses 200
  // s.
  s.Seconds(199.0f);
  EXPECT_FALSE(s.panel(s.buttons->timeUpScreen));
  s.Seconds(1.2f);
  EXPECT_TRUE(s.panel(s.buttons->timeUpScreen));
  EXPECT_FALSE(s.reward->activeSelf());
}

// The player's car driven into the back of the fleeing car: physics reports the hit.
TEST(CarChase, RamFromBehindIsACatch) {
  ChaseScene s(0);
  s.RunIntro();
  // Keeps the car from turning, so that it travels straight along z into its target.
  s.carBody->setFreezeRotation(true);
  // Set after the intro because the start sequence zeroes the velocity. The gap of about 30 closes
  // at 20 - 5 = 15 per second, so contact comes in roughly 2 s, well inside the loop's limit.
  s.carBody->setVelocity({0, 0, 20});
  for (int i = 0; i < 5 * 60 && !s.mover->stopped(); ++i) s.Step();
  ASSERT_TRUE(s.mover->stopped());
  EXPECT_NE(s.fleeing->GetComponent<Rigidbody>(), nullptr);
  s.Seconds(3.1f);
  EXPECT_TRUE(s.panel(s.buttons->gameCompleteScreen));
}

// The chase as the driving scene builds it in free drive: the real HUD, the car starting
// in the car park inside the starter's trigger, another job starter in the map.
struct BuiltChase : GameplayFixture {
  static constexpr Vector3 kStarterAt{0, 0.03f, 0};
  BuiltChase() {
    prefs->SetInt("isFreeMode", 1);
    hud = content::BuildGameplayHud(engine, assets);
    camera = &engine.CreateObject("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<Camera>();
    free = &engine.CreateObject("Free");
    otherStarter = &engine.CreateObject("CheckpointsStarter", &free->transform());
    otherStarter->AddComponent<TimeLessCheckpointsLevel>();
    // A reference into the table, so these edits change the job that BuildCarChase reads below and
    // must come before that call.
    content::ChaseJob& job = table.free.chase;
    job.starter = {kStarterAt, 0};
    job.playerPosition = {{0, 0.2f, 5}, 0};
    job.carStart = {{0, 0.2f, 40}, 0};
    job.route = {{0, 0.2f, 40}, {0, 0.2f, 400}, {300, 0.2f, 400}};
    content::BuildCarChase(engine, assets, table, hud, free->transform(), *timer, *camera);
    // Linking comes after both starters are under Free, since accepting one job has to hide the
    // other.
    content::LinkJobStarters(free->transform());

    car = &engine.CreateObject("Car");
    car->setTag("Player");
    // The car stands at the starter's own spot, so the offer comes from a real trigger overlap and
    // not from a direct call.
    car->transform().setPosition({0, 0.2f, 0});
    auto& rb = car->AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    auto& shell = engine.CreateObject("Body", &car->transform());
    shell.setTag("VehicleBody");
    body = &shell.AddComponent<BoxCollider>();
    body->setCenter({0, 0.6f, 0});
    body->setSize({1.8f, 1.2f, 4.2f});
    engine.CreateObject("Cabin", &car->transform());
    engine.CreateObject("Beacon", &car->transform()).SetActive(false);
    auto& probe = engine.CreateObject("PlayerCollider", &car->transform());
    probe.setTag("PlayerCollider");
    probe.AddComponent<BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
    // Gives physics time to report the overlap, so each test begins with the offer already up.
    Step(2);
  }

  content::Assets assets;
  content::LevelTable table;
  content::GameplayHud hud;
  GameObject *camera, *free, *otherStarter, *car;
  BoxCollider* body;
};

TEST(CarChaseBuilder, FreeDriveBeginsOnTheOfferAndTheChaseRunsToThePausePanel) {
  BuiltChase s;
  // Free drive begins in the starter: the offer is up, no chase runs.
  EXPECT_TRUE(s.hud.jobOffer->activeSelf());
  EXPECT_EQ(s.hud.jobTitle->text, "Car Chase");
  // Standing in the trigger must not be enough: the chase waits for the accept button.
  s.Seconds(2.0f);
  EXPECT_FALSE(s.hud.blackout->activeSelf());
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(s.timer->isRunning);
  GameObject* fleeing = s.engine.Find("Free/CarChaseStarter/ChaseCar");
  EXPECT_EQ(fleeing, nullptr);  // inactive until the chase

  s.hud.jobAccept->Press();
  EXPECT_FALSE(s.otherStarter->activeSelf()) << "the other jobs wait while the chase runs";
  s.Seconds(1.05f);
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 0.2f);
  EXPECT_FALSE(s.camera->activeSelf());
  s.Seconds(15.0f);
  EXPECT_FLOAT_EQ(s.engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(s.hud.timeSlot->activeSelf());
  // Looked up again because the first search returned null while the car was inactive.
  fleeing = s.engine.Find("Free/CarChaseStarter/ChaseCar");
  ASSERT_NE(fleeing, nullptr);
  s.Seconds(2.0f);
  EXPECT_GT(fleeing->transform().position().z, 50.0f);  // along its route

  // Rammed from behind: the hit lands on the fleeing car's body part.
  Rigidbody& rb = *s.car->GetComponent<Rigidbody>();
  // The fleeing car is still on the first leg of its route, heading along +z, so 8 units back on z
  // is directly behind it.
  s.car->transform().setPosition(fleeing->transform().position() - Vector3{0, 0, 8});
  s.car->transform().setRotation(Quaternion::identity());
  rb.setVelocity({0, 0, 40});
  auto* mover = fleeing->GetComponent<WaypointMover>();
  for (int i = 0; i < 3 * 60 && !mover->stopped(); ++i) s.Step();
  ASSERT_TRUE(mover->stopped());
  EXPECT_NE(fleeing->GetComponent<Rigidbody>(), nullptr);
  s.Seconds(1.05f);
  EXPECT_TRUE(s.engine.Find("ChaseReward") != nullptr);
  // Together with the wait before, 3.15 s have passed since the hit, just beyond the 3 s at which
  // the chase ends.
  s.Seconds(2.1f);
  EXPECT_TRUE(s.buttons->gamePauseScreen->activeSelf());
  EXPECT_TRUE(s.otherStarter->activeSelf());
  EXPECT_EQ(s.engine.Find("Free/CarChaseStarter"), nullptr);  // the job is done for good
}

}  // namespace
}  // namespace kb::game::test
