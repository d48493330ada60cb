// The driving scene: the city, the car, the driving screen, the career levels and the free
// map's jobs, and the behaviours that run them.
#include <memory>

#include "content/assets.h"
#include "content/car/car_art.h"
#include "content/car/car_sound.h"
#include "content/car/player_car.h"
#include "content/car/tyre_marks.h"
#include "content/gameplay/NightLights.h"
#include "content/gameplay/car_chase.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/job_starters.h"
#include "content/gameplay/minimap.h"
#include "content/gameplay/panel_keys.h"
#include "content/gameplay/pick_drop.h"
#include "content/gameplay/pickups.h"
#include "content/gameplay/starter_marker.h"
#include "content/garage/garage_choices.h"
#include "content/kit/driver.h"
#include "content/menus/run_wide_objects.h"
#include "content/pedestrians/city_pedestrians.h"
#include "content/scenes/scene_builders.h"
#include "content/traffic/TrafficManager.h"
#include "content/traffic/city_traffic.h"
#include "content/traffic/traffic_layers.h"
#include "content/world/checkpoint_gate.h"
#include "content/world/city_art.h"
#include "content/world/city_plan.h"
#include "content/world/environment.h"
#include "content/world/level_table.h"
#include "content/world/night_switch.h"
#include "game/core/tags.h"
#include "game/gameplay/ExitButtonGameplayHandler.h"
#include "game/gameplay/GamePlaySceneBackHandler.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "game/menus/NightModeController.h"
#include "game/missions/CarArrow.h"
#include "game/missions/CheckPointScript.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "game/missions/TimedCheckpointLevel.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/CameraViews.h"
#include "game/vehicle/CarControls.h"
#include "game/vehicle/CarHold.h"
#include "game/vehicle/FollowCamera.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/packages/vehicle/driving_controls_link.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace kb::content {

namespace {

using namespace kb::game;

/// What the build steps hand on to each other.
struct Build {
  LevelTable layout;
  GameplayHud hud;
  std::shared_ptr<CityArt> art;
  std::shared_ptr<CarArt> carArt;
  CarSoundClips carSounds;
  Timer* timer = nullptr;
  SkySystem* sky = nullptr;
  GameObject* career = nullptr;
  GameObject* free = nullptr;
  std::vector<LevelInfo> levels;
  std::vector<GameObject*> starters;
};

template <class T, class F>
void OnClick(Button* b, T& target, F op) {
  Ref<T> ref(target);
  b->onClick.AddPersistentListener([ref, op] {
    if (ref) (ref.get()->*op)();
  });
}

/// A chain of gates under `parent`: only the first is active; each passes on to the next.
GameObject& BuildChain(Engine& e, Build& s, const std::string& name, Transform& parent,
                       const std::vector<Pose>& gates) {
  auto& chain = e.CreateObject(name, &parent);
  Template gate = CheckpointGateTemplate();
  std::vector<CheckPointScript*> scripts;
  for (size_t i = 0; i < gates.size(); ++i) {
    GameObject& g = e.Instantiate(gate, gates[i].position, gates[i].rotation());
    g.setName("Checkpoint" + std::to_string(i + 1));
    g.transform().SetParent(&chain.transform());
    auto& cp = g.AddComponent<CheckPointScript>();
    cp.blackOut = Ref<GameObject>(*s.hud.blackout);
    cp.coinsRewardUI = Ref<GameObject>(*s.hud.rewardPopup);
    cp.time = Ref<GameObject>(*s.hud.timeSlot);
    cp.timer = Ref<Timer>(*s.timer);
    if (!scripts.empty()) scripts.back()->nextChk = Ref<GameObject>(g);
    if (i > 0) g.SetActive(false);
    scripts.push_back(&cp);
  }
  return chain;
}

/// The player's car as the controller copies it, with the behaviours it carries in play.
Template PlayerCar(Build& s) {
  Template body = PlayerCarTemplate(s.carArt, s.layout.free.start);
  const CarSoundClips sounds = s.carSounds;
  std::shared_ptr<CarArt> art = s.carArt;
  return Template("PlayerCar", [body, sounds, art](Engine& en) -> GameObject& {
    GameObject& car = body.BuildRaw(en);
    AddCarSound(en, car, sounds);
    AddTyreMarks(en, car);
    if (Transform* arrow = car.transform().Find("CarArrow")) {
      // The chevron points down the near lane of the road the shortest way takes.
      arrow->gameObject().AddComponent<CarArrow>().planRoute = [](const Vector3& from,
                                                                  const Vector3& to) {
        return CityRoads().LaneRoute(from, to, city::kLaneOffset);
      };
    }
    if (Transform* wheel = car.transform().Find("Cabin/SteeringWheel")) {
      auto& turn = car.AddComponent<SteeringWheelRotation>();
      turn.steerWheel = Ref<Transform>(*wheel);
      turn.RB = Ref<Rigidbody>(car.GetComponent<Rigidbody>());
      // The driver's hands follow the wheel; at night the dashboard lights them.
      AddDriver(en, car, art->driverSleeve, art->driverSkin);
    }
    ApplyGarageChoices(car);  // the stored paint and rim
    Application* app = en.services().app;
    if (app && app->options().autopilot) {
      auto& pilot = car.AddComponent<Autopilot>();
      // Along the roads, on the near lane.
      pilot.planRoute = [](const Vector3& from, const Vector3& to) {
        return CityRoads().LaneRoute(from, to, city::kLaneOffset);
      };
      pilot.job = app->options().job;
      pilot.roadUsers = 1 << kTrafficLayer;  // it waits behind the traffic
    }
    return car;
  });
}

void BuildLogic(Engine& e, Assets& assets, Build& s) {
  GameplayHud& h = s.hud;
  AddPanelKeys(e, assets, h);
  auto& timerObj = e.CreateObject("Timer");
  s.timer = &timerObj.AddComponent<Timer>();
  s.timer->TimerText = Ref<Text>(*h.timerText);
  s.timer->HurryText = Ref<GameObject>(*h.hurryText);

  auto& buttonsObj = e.CreateObject("GameplayButtons");
  auto& b = buttonsObj.AddComponent<GameplayButtonsHandler>();
  b.gameCompleteScreen = Ref<GameObject>(*h.completePanel);
  b.gameFailScreen = Ref<GameObject>(*h.failedPanel);
  b.timeUpScreen = Ref<GameObject>(*h.timeUpPanel);
  b.gamePauseScreen = Ref<GameObject>(*h.pausePanel);
  b.levelObjectiveScreen = Ref<GameObject>(*h.objectivePanel);
  OnClick(h.pauseButton, b, &GameplayButtonsHandler::PauseButtonPressed);
  OnClick(h.resume, b, &GameplayButtonsHandler::ResumeButtonPressed);
  for (Button* r : {h.pauseRestart, h.completeRestart, h.failedRestart, h.timeUpRestart})
    OnClick(r, b, &GameplayButtonsHandler::RestartButtonPressed);
  for (Button* r : {h.pauseHome, h.completeHome, h.failedHome, h.timeUpHome})
    OnClick(r, b, &GameplayButtonsHandler::HomeButtonPressed);
  OnClick(h.next, b, &GameplayButtonsHandler::NextButtonPressed);
  OnClick(h.objectiveOk, b, &GameplayButtonsHandler::LevelObjectiveOKButtonPressed);

  auto& exit = h.exitDialog->AddComponent<ExitButtonGameplayHandler>();
  OnClick(h.exitYes, exit, &ExitButtonGameplayHandler::ExitGameplayYesPressed);
  OnClick(h.exitNo, exit, &ExitButtonGameplayHandler::ExitGameplayNoPressed);
  auto& backKey = e.CreateObject("BackKey").AddComponent<GamePlaySceneBackHandler>();
  backKey.ExitDialogue = Ref<GameObject>(*h.exitDialog);
  if (h.minimap) backKey.closesFirst.push_back(h.minimap->fullMap);

  // The control-scheme switch: buttons, wheel, tilt and auto race (the car accelerates by
  // itself, steers by tilt, and a second brake takes the accelerator's place).
  auto& schemes = e.CreateObject("CarControls").AddComponent<CarControls>();
  schemes.autoRaceFeatureIntegrated = true;
  schemes.controlImage = Ref<Image>(*h.controlIcon);
  if (h.controlLabel) schemes.controlLabel = Ref<Text>(*h.controlLabel);
  // The switch shows the scheme a press leads to: the wheel while on buttons, tilt while on
  // the wheel, buttons while on tilt.
  schemes.steering = assets.sprites().Get(SpriteBank::kIconWheel);
  schemes.mobileTilt = assets.sprites().Get(SpriteBank::kIconTilt);
  schemes.simpleuttons = assets.sprites().Get(SpriteBank::kIconButtons);
  if (h.controls->gasButton)
    schemes.raceButton = Ref<GameObject>(h.controls->gasButton->gameObject());
  if (h.controls->secondBrakeButton)
    schemes.secondBreakButton = Ref<GameObject>(h.controls->secondBrakeButton->gameObject());
  OnClick(h.controlSwitch, schemes, &CarControls::changeControls);

  // The car reads the on-screen controls through the link on the controls' object.
  h.controls->gameObject().AddComponent<DrivingControlsLink>().widgets =
      Ref<DrivingControls>(*h.controls);
}

void BuildCareer(Engine& e, Build& s) {
  s.career = &e.CreateObject("Career");
  s.career->SetActive(false);
  for (size_t i = 0; i < s.layout.career.size(); ++i) {
    const CareerLevel& lv = s.layout.career[i];
    auto& level = e.CreateObject("Level" + std::to_string(i + 1), &s.career->transform());
    level.SetActive(false);
    auto& start = e.CreateObject("Start", &level.transform());
    start.transform().SetPositionAndRotation(lv.start.position, lv.start.rotation());
    const bool chase = lv.kind == LevelKind::Chase;
    // A chase level's chase is built with the driving camera (BuildCareerChases).
    if (!chase) BuildChain(e, s, "Checkpoints", level.transform(), lv.checkpoints);
    LevelInfo info;
    info.playerPos = Ref<Transform>(start.transform());
    info.isTimedLevel = lv.timed;
    info.levelTime = lv.timeLimit;
    info.isCheckpointLevel = !chase;
    info.totalCheckPoints = lv.checkpointTotal;
    info.levelObjective = lv.objective;
    info.LevelObject = Ref<GameObject>(level);
    s.levels.push_back(info);
  }
}

/// The chases of the career's chase levels, each in its level's object. The chase starts
/// once the player has read the objective: the OK button wakes the level's starter, which
/// runs the intro half a second later. Their "caught" messages join `rewards`.
void BuildCareerChases(Engine& e, Assets& assets, Build& s, GameObject& cam,
                       std::vector<GameObject*>& rewards) {
  for (size_t i = 0; i < s.layout.career.size(); ++i) {
    const CareerLevel& lv = s.layout.career[i];
    if (lv.kind != LevelKind::Chase) continue;
    GameObject& level = *s.levels[i].LevelObject;
    ChaseSet chase =
        BuildChase(e, assets, lv.chase, s.hud, level.transform(), *s.timer, cam, false, "Chase");
    chase.starter->SetActive(false);
    rewards.push_back(chase.reward);
    Ref<GameObject> starter(*chase.starter);
    s.hud.objectiveOk->onClick.AddPersistentListener([starter] {
      if (starter) starter->SetActive(true);
    });
  }
}

void BuildFree(Engine& e, Build& s) {
  s.free = &e.CreateObject("Free");
  s.free->SetActive(false);
  GameplayHud& h = s.hud;
  for (size_t i = 0; i < s.layout.free.checkpointJobs.size(); ++i) {
    const CheckpointJob& job = s.layout.free.checkpointJobs[i];
    auto& zone = e.CreateObject(job.timed ? "TimedCheckpointsStarter" : "CheckpointsStarter",
                                &s.free->transform());
    zone.transform().SetPositionAndRotation(job.starter.position, job.starter.rotation());
    auto& box = zone.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize(placement::kStarterSize);
    box.setCenter({0, placement::kStarterSize.y / 2, 0});
    AddStarterMarker(e, zone, job.timed ? JobKind::TimedCheckpoints : JobKind::Checkpoints,
                     placement::kStarterSize.x / 2);
    CheckpointJobStarter* st = nullptr;
    if (job.timed) {
      auto& t = zone.AddComponent<TimedCheckpointLevel>();
      t.timer = Ref<Timer>(*s.timer);
      t.time = Ref<GameObject>(*h.timeSlot);
      st = &t;
    } else {
      st = &zone.AddComponent<TimeLessCheckpointsLevel>();
    }
    auto& startObj = e.CreateObject("JobStart", &zone.transform());
    startObj.transform().SetPositionAndRotation(job.playerPosition.position,
                                                job.playerPosition.rotation());
    auto& chain = BuildChain(e, s, std::string(job.timed ? "Timed" : "Untimed") + "Checkpoints",
                             s.free->transform(), job.checkpoints);
    chain.SetActive(false);
    st->UI = Ref<GameObject>(*h.jobOffer);
    st->title = Ref<Text>(*h.jobTitle);
    st->description = Ref<Text>(*h.jobDescription);
    st->acceptButton = Ref<Button>(*h.jobAccept);
    st->playerPosition = Ref<Transform>(startObj.transform());
    st->levelObject = Ref<GameObject>(chain);
    st->blackout = Ref<GameObject>(*h.blackout);
    st->checkpointSlot = Ref<GameObject>(*h.checkpointSlot);
    s.starters.push_back(&zone);
  }
}

void BuildController(Engine& e, Assets& assets, const std::shared_ptr<Build>& sp) {
  Build& s = *sp;
  auto& sky = e.CreateObject("Sky");
  s.sky = &sky.AddComponent<SkySystem>();

  auto& cam = e.CreateObject("Main Camera");
  cam.setTag(game::tag::kMainCamera);
  cam.AddComponent<Camera>().farClipPlane = 900;
  cam.AddComponent<FollowCamera>();
  cam.AddComponent<AudioListener>();
  // The camera button and the C key cycle the chase, cabin and high views.
  auto& views = cam.AddComponent<CameraViews>();
  if (s.hud.cameraLabel) views.label = Ref<Text>(*s.hud.cameraLabel);
  if (s.hud.speedometer)
    if (auto* rect = s.hud.speedometer->GetComponent<RectTransform>())
      views.speedometer = Ref<RectTransform>(*rect);
  if (s.hud.controls)
    if (auto* rect = s.hud.controls->gameObject().GetComponent<RectTransform>())
      views.controls = Ref<RectTransform>(*rect);
  if (s.hud.cameraButton) OnClick(s.hud.cameraButton, views, &CameraViews::Next);

  // Coins, speed traps and fail zones of the free map.
  BuildPickupsAndHazards(e, s.layout, s.hud, s.free->transform(), s.career->transform());
  // The free map's pick-and-drop job and the car chase (offered at their starters in the
  // job hub); while any job runs the other starters are hidden.
  BuildPickDropJob(e, assets, s.layout, s.hud, s.free->transform(), cam);
  BuildCarChase(e, assets, s.layout, s.hud, s.free->transform(), *s.timer, cam);
  LinkJobStarters(s.free->transform());
  std::vector<GameObject*> rewards;
  BuildCareerChases(e, assets, s, cam, rewards);

  // The car stands still while a cutscene, the chase intro or a panel has the screen.
  auto& hold = e.CreateObject("CarHold").AddComponent<CarHold>();
  hold.drivingCamera = Ref<GameObject>(cam);
  hold.drivingControls = Ref<GameObject>(s.hud.controls->gameObject());
  for (GameObject* p : {s.hud.objectivePanel, s.hud.pausePanel, s.hud.completePanel,
                        s.hud.failedPanel, s.hud.timeUpPanel, s.hud.rewardPopup})
    hold.panels.emplace_back(*p);
  for (GameObject* p : rewards) hold.panels.emplace_back(*p);
  for (const char* name : {"ChaseReward", "PickDropReward"})
    if (Transform* p = s.hud.canvas->transform().Find(name))
      hold.panels.emplace_back(p->gameObject());

  auto& c = e.CreateObject("GameplayController").AddComponent<GameplayController>();
  c.levelsInfo = s.levels;
  c.mainVehicle = PlayerCar(s);
  c.freeMode = Ref<GameObject>(*s.free);
  c.careerMode = Ref<GameObject>(*s.career);
  c.environment = EnvironmentTemplate(s.art);
  c.skyManager = Ref<SkySystem>(*s.sky);
  c.checkpointSlot = Ref<GameObject>(*s.hud.checkpointSlot);
  c.TimeSlot = Ref<GameObject>(*s.hud.timeSlot);
  c.LevelObjectiveText = Ref<Text>(*s.hud.objectiveText);
  c.coinsText = Ref<Text>(*s.hud.coinsText);
  c.checkpointsText = Ref<Text>(*s.hud.checkpointsText);
  c.nextLevelButton = Ref<GameObject>(s.hud.next->gameObject());

  // Cars driving the streets, kept clear of what the jobs use, and people on the pavements.
  AddCityPedestrians(e, AddCityTraffic(e, s.free->transform(), s.career->transform()));

  // Lit windows and lamps at night.
  auto& night = e.CreateObject("NightMode").AddComponent<NightModeController>();
  NightSwitch sw = s.art->nightSwitch();
  sw.Append(s.carArt->nightSwitch());  // the headlights and the dashboard glow
  night.nightMat = sw.materials;
  night.DayTexture = sw.day;
  night.NightTexture = sw.night;
  // And again whenever the choice changes while driving, the traffic's lamps with them.
  auto& lights = e.CreateObject("NightLights").AddComponent<NightLights>();
  lights.lights = sw;
  lights.sky = Ref<SkySystem>(*s.sky);
  lights.traffic = CityTrafficModels();
}

}  // namespace

void BuildGameplay(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  auto s = std::make_shared<Build>();
  s->art = assets.cityArt();
  s->carArt = assets.carArt();
  s->carSounds = CarSoundClips::From(assets.sounds());
  // Started on its own (--scene Gameplay): the objects the splash would have made.
  if (RunWideObjectsMissing())
    b.Step("objects for the whole run", [&e, &assets] { BuildRunWideObjects(e, assets); });
  b.Step("level table", [s] {
    if (auto table = LoadLevelTable(ShippedLevelTablePath())) s->layout = std::move(*table);
  });
  b.Step("driving screen", [&e, &assets, s] { s->hud = BuildGameplayHud(e, assets); });
  b.Step("timer and panels", [&e, &assets, s] { BuildLogic(e, assets, *s); });
  b.Step("career levels", [&e, s] { BuildCareer(e, *s); });
  b.Step("free map", [&e, s] { BuildFree(e, *s); });
  b.Step("controller", [&e, &assets, s] { BuildController(e, assets, s); });
}

}  // namespace kb::content
