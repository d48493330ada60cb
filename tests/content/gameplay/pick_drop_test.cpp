// The free map's pick-and-drop job, driven by moving the car in and out of its triggers:
// the starter's offer, the parking ring of both stops, the boarding cutscene that reveals
// the destination, and the drop-off that pays 30000 coins and shows the reward.
#include "content/gameplay/pick_drop.h"

#include <gtest/gtest.h>

#include "content/assets.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/job_starters.h"
#include "content/world/level_table.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/missions/FinalParkingController.h"
#include "game/missions/ParkingController.h"
#include "game/missions/StartPickDropLevel.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "platform/anim/anim.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace kb::game::test {
namespace {

// The three job places lie more than 80 units apart and over 80 from kAway, while the widest
// trigger is 7 across, so a car standing at one point touches no other point's trigger. kAway is
// the resting place outside them all.
const Vector3 kAway{0, 0, -200};
const Vector3 kStarterAt{60, 0, 0}, kPickupAt{0, 0, 60}, kDropoffAt{-60, 0, 0};

/// The free map with the job's objects wired by hand, a car with a body collider and a
/// starter probe, and the controller for the coin counter.
struct JobScene : GameplayFixture {
  // Builds the scene in an order that matters: prefs first, then the objects, then the references
  // between them, and the controller is switched on last. A reference added after that switch
  // would be missing when the controller starts.
  JobScene() {
    prefs->SetInt("isFreeMode", 1);
    prefs->SetInt("TotalCoins", 100);
    hud = &engine.CreateObject("Hud");
    // Makes an object in the given active state. A null parent puts it under the HUD, so it goes
    // out of sight with the HUD during a cutscene.
    auto obj = [&](const char* name, Transform* parent, bool active) {
      auto& g = engine.CreateObject(name, parent ? parent : &hud->transform());
      g.SetActive(active);
      return &g;
    };
    auto text = [&](const char* name, Transform* parent = nullptr) {
      return &engine.CreateObject(name, parent ? parent : &hud->transform()).AddComponent<Text>();
    };
    // The blackout hangs from its own root and not from the HUD, because the cutscenes switch the
    // HUD off and the overlay has to work independently of that.
    blackout = obj("Blackout", &engine.CreateObject("Overlay").transform(), false);
    ring = obj("Ring", nullptr, true);
    ringImage = &ring->AddComponent<Image>();
    reward = obj("Reward", nullptr, false);
    hintPanel = obj("HintPanel", nullptr, false);
    hint = text("Hint", &hintPanel->transform());
    offer = obj("Offer", nullptr, false);
    accept = &engine.CreateObject("Accept", &offer->transform()).AddComponent<Button>();
    camera = &engine.CreateObject("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<Camera>();

    auto& controllerObj = engine.CreateObject("Controller");
    // The controller's object stays inactive while its fields are filled, so that it does not
    // start with half of its references empty.
    controllerObj.SetActive(false);
    auto& c = controllerObj.AddComponent<GameplayController>();
    controller = &c;
    c.skyManager = Ref<SkySystem>(engine.CreateObject("Sky").AddComponent<SkySystem>());
    c.coinsText = Ref<Text>(text("Coins"));
    c.checkpointsText = Ref<Text>(text("Checkpoints"));
    c.LevelObjectiveText = Ref<Text>(text("Objective"));
    c.TimeSlot = Ref<GameObject>(obj("TimeSlot", nullptr, true));
    c.checkpointSlot = Ref<GameObject>(obj("CheckpointSlot", nullptr, true));
    c.environment = Template(
        "Environment", [](Engine& e) -> GameObject& { return e.CreateObject("Environment"); });
    // The car is kinematic and is moved by setting its position, so no physics pushes it out of
    // place. It has two child colliders under one body: the shell, with the same tag a traffic car
    // has, and the probe, whose tag the starter looks for. Both of them enter a parking stop.
    c.mainVehicle = Template("Car", [](Engine& e) -> GameObject& {
      auto& car = e.CreateObject("Car");
      car.setTag("Player");
      // The car appears clear of the triggers, so no offer or parking count begins before a test
      // moves it.
      car.transform().setPosition(kAway);
      car.AddComponent<Rigidbody>().setIsKinematic(true);
      auto& shell = e.CreateObject("Shell", &car.transform());
      shell.setTag("VehicleBody");
      shell.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
      auto& probe = e.CreateObject("PlayerCollider", &car.transform());
      probe.setTag("PlayerCollider");
      probe.AddComponent<BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
      return car;
    });
    auto& career = engine.CreateObject("Career");
    career.SetActive(false);
    // The free map is created inactive and this fixture does not switch it on itself; it is handed
    // to the controller as the free mode, which the isFreeMode preference selects.
    free = obj("Free", &engine.CreateObject("World").transform(), false);
    c.careerMode = Ref<GameObject>(career);
    c.freeMode = Ref<GameObject>(*free);

    // The job: its content hidden until accepted, the destination inside it.
    level = obj("PickDropJob", &free->transform(), false);
    // The stops and markers are active themselves but stay hidden through their inactive parents.
    // The drop-off needs both the job and the destination switched on before its trigger can work.
    pickup = Stop("PickupStop", level->transform(), kPickupAt);
    pickMarker = obj("MapPoint", &pickup->transform(), true);
    pickMarker->setTag("MapPoint");
    pickPos = &engine.CreateObject("PickPos", &level->transform()).transform();
    // The car's place is 0.2 above the point where the tests park it and turned by 90 degrees, so
    // finding the car exactly here proves that the cutscene moved it: parked at y 0, placed at y
    // 0.2.
    pickPos->SetPositionAndRotation(kPickupAt + Vector3{0, 0.2f, 0}, Quaternion::Euler(0, 90, 0));
    pickScene = obj("PickupCutscene", &level->transform(), false);
    dest = obj("Destination", &level->transform(), false);
    dropoff = Stop("DropoffStop", dest->transform(), kDropoffAt);
    dropMarker = obj("MapPoint", &dropoff->transform(), true);
    dropMarker->setTag("MapPoint");
    dropPos = &engine.CreateObject("DropPos", &dest->transform()).transform();
    dropPos->SetPositionAndRotation(kDropoffAt + Vector3{0, 0.2f, 0}, Quaternion::Euler(0, 180, 0));
    dropScene = obj("DropoffCutscene", &dest->transform(), false);

    // The pick-up is given the destination to reveal and itself as the object to hide. Both stops
    // share one ring, one blackout, the HUD and the camera, so a stop that left one of them in the
    // wrong state would disturb the other.
    auto& p = pickup->AddComponent<ParkingController>();
    p.Parking = Ref<GameObject>(*ring);
    p.blackout = Ref<GameObject>(*blackout);
    p.destPoint = Ref<GameObject>(*dest);
    p.helpText = Ref<Text>(*hint);
    p.gameplayUI = Ref<GameObject>(*hud);
    p.AnimationObject = Ref<GameObject>(*pickScene);
    p.playerPickPos = Ref<Transform>(*pickPos);
    p.MainCamera = Ref<GameObject>(*camera);
    p.parkingObject = Ref<GameObject>(*pickup);
    pick = &p;
    auto& d = dropoff->AddComponent<FinalParkingController>();
    d.Parking = Ref<GameObject>(*ring);
    d.blackout = Ref<GameObject>(*blackout);
    d.coinsRewardUI = Ref<GameObject>(*reward);
    d.gameplayUI = Ref<GameObject>(*hud);
    d.AnimationObject = Ref<GameObject>(*dropScene);
    d.playerDropPos = Ref<Transform>(*dropPos);
    d.MainCamera = Ref<GameObject>(*camera);
    drop = &d;

    // The starter beside another job's starter, whose marker stays while it is hidden.
    otherStarter = obj("CheckpointsStarter", &free->transform(), true);
    otherMarker = obj("MapPoint", &otherStarter->transform(), true);
    otherMarker->setTag("MapPoint");
    starterObj = obj("PickDropStarter", &free->transform(), true);
    starterObj->transform().setPosition(kStarterAt);
    auto& zone = starterObj->AddComponent<BoxCollider>();
    zone.setIsTrigger(true);
    zone.setSize({7, 4, 7});
    // The starter component is added while the free map above it is still inactive, so its
    // references are complete before it can hear a trigger.
    auto& s = starterObj->AddComponent<StartPickDropLevel>();
    s.pickDropUI = Ref<GameObject>(*offer);
    s.title = Ref<Text>(*text("Title", &offer->transform()));
    s.description = Ref<Text>(*text("Description", &offer->transform()));
    s.levelObject = Ref<GameObject>(*level);
    s.blackout = Ref<GameObject>(*blackout);
    s.acceptButton = Ref<Button>(*accept);
    // The first element is left empty on purpose: hiding the other jobs has to step over it and
    // still reach the second.
    s.otherJobs = {Ref<GameObject>(), Ref<GameObject>(*otherStarter)};
    s.helpText = Ref<Text>(*hint);
    starter = &s;
    // This list has an empty element in the middle and also holds this job's own starter, since
    // the drop-off brings that one back as well.
    drop->otherJobs = {Ref<GameObject>(*otherStarter), Ref<GameObject>(),
                       Ref<GameObject>(*starterObj)};

    controllerObj.SetActive(true);
    Step(2);
  }
  // Makes a parking bay with a trigger of 2.6 by 5.2, which holds the 1.8 by 4.2 car body with 0.4
  // to spare at each side and 0.5 at each end. The centre at 1.5 makes the 3 high box stand on the
  // ground, from y 0 to y 3.
  GameObject* Stop(const char* name, Transform& parent, Vector3 at) {
    auto& stop = engine.CreateObject(name, &parent);
    stop.transform().setPosition(at);
    auto& box = stop.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({2.6f, 3, 5.2f});
    box.setCenter({0, 1.5f, 0});
    return &stop;
  }
  // The car is made by the controller from its template, so this may be called only after the
  // constructor has switched the controller on.
  GameObject& car() { return *controller->selectedCar; }
  /// Puts the car there and lets the triggers hear it.
  void MoveCar(Vector3 to) {
    // The position is set at once, without a path between, so triggers on the way are not touched.
    // The two steps let the exit and the entry be noticed before a test looks at the result.
    car().transform().setPosition(to);
    Step(2);
  }
  /// Accepts the job from the starter and waits out its blackout.
  void AcceptJob() {
    // The press has to come while the car stands in the zone, because leaving it takes the
    // button's listener away. The car then goes away, and 1.1 seconds outlast the blackout of
    // about one second.
    MoveCar(kStarterAt);
    accept->Press();
    MoveCar(kAway);
    Seconds(1.1f);
  }
  /// Parks in the pick-up bay until the ring is full (blackout on).
  void ParkAtPickup() {
    MoveCar(kPickupAt);
    // The five seconds come on top of the steps in MoveCar, so the count has just finished and the
    // cutscene has not begun. The later waits in the tests are counted from this moment.
    Seconds(5.0f);
  }

  GameplayController* controller = nullptr;
  GameObject *hud, *blackout, *ring, *reward, *hintPanel, *offer, *camera, *free, *level;
  // These are plain pointers to objects of the engine. The cutscenes destroy pickMarker and
  // dropMarker, so a test that looks at them afterwards must take a Ref beforehand and ask that
  // instead.
  GameObject *pickup, *pickMarker, *pickScene, *dest, *dropoff, *dropMarker, *dropScene;
  GameObject *otherStarter, *otherMarker, *starterObj;
  Transform *pickPos, *dropPos;
  Image* ringImage;
  Text* hint;
  Button* accept;
  ParkingController* pick;
  FinalParkingController* drop;
  StartPickDropLevel* starter;
};

TEST(PickDropStarter, OffersToTheCarsProbeOnlyAndStartsOnce) {
  JobScene s;
  // A car body without the starter probe neither offers nor withdraws the job.
  auto& traffic = s.engine.CreateObject("Traffic");
  // The traffic car carries the same tag as the shell of the player's car, so this shows that a
  // body's tag is not enough to bring up the offer.
  traffic.setTag("VehicleBody");
  traffic.transform().setPosition(kAway + Vector3{10, 0, 0});
  traffic.AddComponent<Rigidbody>().setIsKinematic(true);
  traffic.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
  s.Step(2);
  traffic.transform().setPosition(kStarterAt);
  s.Step(2);
  EXPECT_FALSE(s.offer->activeSelf());

  s.MoveCar(kStarterAt);
  EXPECT_TRUE(s.offer->activeSelf());
  EXPECT_EQ(s.starter->title->text, "Pick N Drop");
  EXPECT_EQ(s.starter->description->text,
            "Pick Up The passenger from point shown in map and drop to the destination position.");
  // The traffic car leaves while the player's probe is still inside, and its exit must not
  // withdraw the offer.
  traffic.transform().setPosition(kAway + Vector3{10, 0, 0});
  s.Step(2);
  EXPECT_TRUE(s.offer->activeSelf());
  // In, out and in again: one listener, and one press starts the job once and takes the
  // listener with it (the starter is hidden without a trigger exit).
  s.MoveCar(kAway);
  EXPECT_FALSE(s.offer->activeSelf());
  EXPECT_EQ(s.accept->onClick.listenerCount(), 0);
  s.MoveCar(kStarterAt);
  // The second entry must leave one listener and not two; with a leftover from the first visit, a
  // single press would start the job twice.
  EXPECT_EQ(s.accept->onClick.listenerCount(), 1);
  s.accept->Press();
  EXPECT_EQ(s.accept->onClick.listenerCount(), 0);
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.otherStarter->activeSelf());  // the empty element was skipped
  EXPECT_TRUE(s.level->activeSelf());
  EXPECT_FALSE(s.offer->activeSelf());
  EXPECT_FALSE(s.starterObj->activeSelf());
  EXPECT_EQ(s.car().transform().position(), kStarterAt);  // the car is not moved

  // The two waits bracket the end of the blackout: not over at 0.95 seconds, over at 1.05.
  s.Seconds(0.95f);
  EXPECT_FALSE(s.hintPanel->activeSelf());
  s.Seconds(0.1f);
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_EQ(s.hint->text, "Go to The Pickup Point Shown in the Map");
  EXPECT_TRUE(s.hintPanel->activeSelf());
  s.Seconds(3);
  EXPECT_TRUE(s.hintPanel->activeSelf());
}

TEST(ParkingStop, FiveSecondsInsideFillTheRingAndLeavingStartsAgain) {
  JobScene s;
  s.AcceptJob();
  EXPECT_FALSE(s.ring->activeSelf());
  s.MoveCar(kPickupAt);
  EXPECT_TRUE(s.ring->activeSelf());
  EXPECT_TRUE(s.pick->TimeStarted);
  s.Seconds(2.5f);
  // 2.5 of 5 seconds is half a ring. The tolerance of 0.03 is 0.15 seconds of the count, room for
  // the steps taken in MoveCar.
  EXPECT_NEAR(s.ringImage->fillAmount(), 0.5f, 0.03f);
  s.Seconds(2.3f);  // about 4.85 s inside
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_LT(s.ringImage->fillAmount(), 1.0f);
  s.MoveCar(kAway);
  EXPECT_FALSE(s.ring->activeSelf());
  EXPECT_FALSE(s.pick->TimeStarted);
  EXPECT_EQ(s.pick->TimeValue, 0);

  // Back in: the count starts from nothing, so 4.8 s are not enough; 5 s are.
  s.MoveCar(kPickupAt);
  // The car has just spent MoveCar's two steps in the bay, so a small time is expected here rather
  // than exactly zero.
  EXPECT_LT(s.pick->TimeValue, 0.05f);
  s.Seconds(4.75f);
  EXPECT_FALSE(s.blackout->activeSelf());
  s.Seconds(0.25f);
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.ring->activeSelf());
  EXPECT_FALSE(s.pick->TimeStarted);
  // The fill value keeps its full 1 after the ring is hidden and the count has stopped; it is not
  // reset on completion.
  EXPECT_FLOAT_EQ(s.pick->value, 1.0f);
}

TEST(ParkingStop, AnyColliderEnteringRestartsAndAnyLeavingCancels) {
  JobScene s;
  s.AcceptJob();
  auto& other = s.engine.CreateObject("Traffic");
  other.transform().setPosition(kAway + Vector3{10, 0, 0});
  other.AddComponent<Rigidbody>().setIsKinematic(true);
  other.AddComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
  s.Step(2);
  s.MoveCar(kPickupAt);
  s.Seconds(3);
  // The small box lands at z 62, inside the bay that reaches to 62.6, while the car stays parked.
  // It has no tag, so the stop reacts to it as a plain collider.
  other.transform().setPosition(kPickupAt + Vector3{0, 0.5f, 2.0f});
  s.Step(1);
  s.Step(1);
  // Three seconds had been counted, so a value near zero can only come from a fresh start.
  EXPECT_LT(s.pick->TimeValue, 0.05f);  // restarted
  EXPECT_TRUE(s.pick->TimeStarted);
  s.Seconds(1);
  other.transform().setPosition(kAway + Vector3{10, 0, 0});
  s.Step(2);
  EXPECT_FALSE(s.pick->TimeStarted);  // the car is still inside, but the count stopped
  EXPECT_FALSE(s.ring->activeSelf());
  // Six seconds are longer than a full count, so a count still running unseen would have brought
  // the blackout by now.
  s.Seconds(6);
  EXPECT_FALSE(s.blackout->activeSelf());
}

TEST(ParkingStop, PickupPlaysTheCutsceneThenShowsTheDestination) {
  JobScene s;
  s.AcceptJob();
  s.ParkAtPickup();
  ASSERT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.pickScene->activeSelf());
  // The Refs are taken while both markers exist. They turn false once their object is destroyed,
  // where the fixture's plain pointers would be left dangling.
  Ref<GameObject> pickMarker(*s.pickMarker), otherMarker(*s.otherMarker);
  s.Seconds(0.3f);
  // The cutscene: the car in its place, the driving camera and HUD off, the marker gone.
  EXPECT_TRUE(s.pickScene->activeSelf());
  EXPECT_FALSE(s.camera->activeSelf());
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_FALSE(s.pickup->activeSelf());
  EXPECT_EQ(s.car().transform().position(), s.pickPos->position());
  // A dot product near 1 means the two rotations agree; comparing them this way allows for
  // rounding.
  EXPECT_GT(Quaternion::Dot(s.car().transform().rotation(), s.pickPos->rotation()), 0.9999f);
  // Destroyed objects go at the end of a frame, so one more step is needed before the Ref can be
  // seen empty.
  s.Step(1);
  EXPECT_FALSE(pickMarker);
  EXPECT_TRUE(otherMarker);  // its starter is hidden: not on the map
  EXPECT_FALSE(s.dest->activeSelf());

  s.Seconds(5.9f);  // 6.2 s
  EXPECT_TRUE(s.pickScene->activeSelf());
  s.Seconds(0.1f);  // 6.3 s: back to driving behind the overlay, the destination shown
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_TRUE(s.dest->activeSelf());
  EXPECT_FALSE(s.pickScene->activeSelf());
  EXPECT_TRUE(s.camera->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_FALSE(s.ring->activeSelf());
  // The old hint is still there under the overlay; the new one comes when the blackout lifts.
  EXPECT_EQ(s.hint->text, "Go to The Pickup Point Shown in the Map");
  s.Seconds(1.5f);  // 7.8 s
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_EQ(s.hint->text, "Now Go to the destination position shown in the map.");
  EXPECT_TRUE(s.hintPanel->activeSelf());
  // Being active in the hierarchy takes the job, the destination and the stop together, so this
  // covers the whole chain down to the marker.
  EXPECT_TRUE(s.dropMarker->activeInHierarchy());
}

TEST(ParkingStop, DropoffPays30000OnceAndShowsTheRewardFor2Point5Seconds) {
  JobScene s;
  s.AcceptJob();
  s.ParkAtPickup();
  // Eight seconds pass the 7.8 at which the pick-up's sequence has ended, so the destination's
  // trigger is ready when the car arrives.
  s.Seconds(8);
  ASSERT_TRUE(s.dest->activeSelf());
  s.MoveCar(kDropoffAt);
  EXPECT_TRUE(s.ring->activeSelf());
  s.Seconds(5.0f);
  ASSERT_TRUE(s.blackout->activeSelf());
  Ref<GameObject> dropMarker(*s.dropMarker);
  s.Seconds(0.3f);
  EXPECT_FALSE(s.dropoff->activeSelf());
  EXPECT_TRUE(s.dropScene->activeSelf());
  EXPECT_FALSE(s.camera->activeSelf());
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_EQ(s.car().transform().position(), s.dropPos->position());
  s.Step(1);
  EXPECT_FALSE(dropMarker);

  s.Seconds(6.9f);  // 7.2 s
  // Just before the payment the balance is still the starting 100; 0.1 seconds later it is 100 +
  // 30000 = 30100.
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 100);
  s.Seconds(0.1f);  // 7.3 s: paid behind the overlay
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 30100);
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_FALSE(s.dropScene->activeSelf());
  EXPECT_TRUE(s.camera->activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  // The saved balance has already changed, but the counter keeps the old text until the overlay
  // lifts a second later.
  EXPECT_EQ(s.controller->coinsText->text, "100");
  s.Seconds(1.0f);  // 8.3 s: the reward and the new balance
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_TRUE(s.reward->activeSelf());
  EXPECT_EQ(s.controller->coinsText->text, "30100");
  // The reward is up by 8.3 seconds, still there at 10.7 and gone at 10.8, which pins its 2.5
  // seconds from both sides.
  s.Seconds(2.4f);
  EXPECT_TRUE(s.reward->activeSelf());
  s.Seconds(0.1f);  // 10.8 s
  EXPECT_FALSE(s.reward->activeSelf());

  // The job ends there with the starters back (this job's too): no panel and no second
  // payment.
  s.Seconds(10);
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 30100);
  EXPECT_FALSE(s.buttons->gamePauseScreen->activeSelf());
  EXPECT_FALSE(s.buttons->gameCompleteScreen->activeSelf());
  EXPECT_TRUE(s.starterObj->activeSelf());
  EXPECT_TRUE(s.otherStarter->activeSelf());
}

// The job as the driving scene builds it: the real HUD and the builder's objects, driven
// from the starter to the reward; the passenger walks while the boarding cutscene plays.
struct BuiltJob : GameplayFixture {
  BuiltJob() {
    // The animation system is registered before the builder runs, as a service to be looked up and
    // as a module of the engine; the passenger's walk is checked later.
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    prefs->SetInt("TotalCoins", 0);
    hud = content::BuildGameplayHud(engine, assets);
    camera = &engine.CreateObject("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<Camera>();
    free = &engine.CreateObject("Free");
    // A second starter has to exist under the same parent before the starters are linked, or the
    // job would have no other one to hide.
    auto& other = engine.CreateObject("CheckpointsStarter", &free->transform());
    checkpoints = &other.AddComponent<TimeLessCheckpointsLevel>();
    // The level table's own places are replaced with the fixture's before the builder reads them,
    // so the test does not depend on where the real map puts the job.
    content::PickDropJob& job = table.free.pickDrop;
    job.starter = {kStarterAt, 0};
    job.pickup = {kPickupAt, 90};
    job.pickupCar = {kPickupAt + Vector3{0, 0.2f, 0}, 90};
    job.dropoff = {kDropoffAt, 180};
    job.dropoffCar = {kDropoffAt + Vector3{0, 0.2f, 0}, 180};
    content::BuildPickDropJob(engine, assets, table, hud, free->transform(), *camera);
    // Linking comes after the build because it works on the starters found under the free map, and
    // the pick-and-drop starter is created by the build.
    content::LinkJobStarters(free->transform());
    car = &engine.CreateObject("Car");
    car->setTag("Player");
    car->transform().setPosition(kAway);
    car->AddComponent<Rigidbody>().setIsKinematic(true);
    auto& probe = engine.CreateObject("PlayerCollider", &car->transform());
    probe.setTag("PlayerCollider");
    probe.AddComponent<BoxCollider>().setSize({1.0f, 1.0f, 1.0f});
    Step(2);
  }
  void MoveCar(Vector3 to) {
    car->transform().setPosition(to);
    Step(2);
  }
  // Returns the first object whose own name equals the text, hidden ones included; a path with
  // slashes is not followed. A missing name throws with that name, so the test fails there instead
  // of using a null pointer.
  GameObject& Named(const std::string& path) {
    for (GameObject* g : engine.AllObjects())
      if (g->name() == path) return *g;
    throw std::runtime_error("no object " + path);
  }

  // Built from the engine of the base class, which is constructed before the members.
  AnimSystem anim{engine};
  content::Assets assets;
  content::LevelTable table;
  content::GameplayHud hud;
  GameObject *camera, *free, *car;
  TimeLessCheckpointsLevel* checkpoints;
};

TEST(PickDropBuilder, DrivesFromTheStarterToTheReward) {
  BuiltJob s;
  GameObject& starter = s.Named("PickDropStarter");
  EXPECT_EQ(s.checkpoints->otherJobs.size(), 1u);  // the checkpoint run hides this job too
  GameObject& ring = s.Named("ParkingRing");
  GameObject& reward = s.Named("PickDropReward");
  EXPECT_FALSE(s.Named("PickDropJob").activeSelf());

  s.MoveCar(kStarterAt);
  ASSERT_TRUE(s.hud.jobOffer->activeSelf());
  EXPECT_EQ(s.hud.jobTitle->text, "Pick N Drop");
  s.hud.jobAccept->Press();
  EXPECT_FALSE(starter.activeSelf());
  EXPECT_FALSE(s.checkpoints->gameObject().activeSelf());
  s.Seconds(1.1f);
  EXPECT_TRUE(s.Named("HintText").activeInHierarchy());

  s.MoveCar(kPickupAt);
  EXPECT_TRUE(ring.activeInHierarchy());
  s.Seconds(2.5f);
  EXPECT_NEAR(ring.GetComponent<Image>()->fillAmount(), 0.5f, 0.03f);
  // This makes 5.1 seconds in the bay, just past the full count and before the cutscene takes
  // over.
  s.Seconds(2.6f);
  // The overlay covers the screen: it is drawn after the job's own panels.
  EXPECT_TRUE(s.hud.blackout->activeInHierarchy());
  EXPECT_EQ(s.hud.blackout->transform().GetSiblingIndex(),
            s.hud.canvas->transform().childCount() - 1);
  s.Seconds(0.4f);
  GameObject& cutscene = s.Named("PickupCutscene");
  ASSERT_TRUE(cutscene.activeInHierarchy());
  EXPECT_FALSE(s.hud.canvas->activeSelf());
  // The main camera is switched off during a cutscene, so the cutscene must bring its own.
  EXPECT_NE(cutscene.GetComponentInChildren<Camera>(), nullptr);
  Transform& passenger = *cutscene.transform().Find("Passenger");
  Vector3 from = passenger.position();
  // The passenger must cover more than one unit in these two seconds, which a figure animated on
  // the spot would not.
  s.Seconds(2);
  EXPECT_GT((passenger.position() - from).magnitude(), 1.0f);
  s.Seconds(6);
  EXPECT_FALSE(cutscene.activeInHierarchy());
  EXPECT_TRUE(s.hud.canvas->activeSelf());
  EXPECT_TRUE(s.Named("Destination").activeSelf());

  s.MoveCar(kDropoffAt);
  // The sum is 5.1 to fill the ring, 7.3 to the payment and 1.1 until the overlay has lifted. That
  // is about 8.5 seconds after the blackout began, inside the time the reward shows, and 2.5 more
  // lead past its end at 10.8.
  s.Seconds(5.1f + 7.3f + 1.1f);
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 30000);
  EXPECT_TRUE(reward.activeInHierarchy());
  s.Seconds(2.5f);
  EXPECT_FALSE(reward.activeSelf());
  EXPECT_TRUE(s.camera->activeSelf());
}

}  // namespace
}  // namespace kb::game::test
