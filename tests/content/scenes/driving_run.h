#pragma once
// One headless run of the game started in the driving scene with the autopilot on, for
// scenario tests on the shipped scene: the real widgets by their UI paths, the real map.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/assets.h"
#include "content/scenes.h"
#include "content/world/level_table.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace kb::test {

inline constexpr const char* kObjectiveOk = "GameplayCanvas/ObjectivePanel/Card/OKButton";
inline constexpr const char* kAccept = "GameplayCanvas/JobOffer/Card/AcceptButton";
inline constexpr const char* kCompletePanel = "GameplayCanvas/CompletePanel";
inline constexpr const char* kPausePanel = "GameplayCanvas/PausePanel";
inline constexpr const char* kTimeUpPanel = "GameplayCanvas/TimeUpPanel";
inline constexpr const char* kJobOffer = "GameplayCanvas/JobOffer";
inline constexpr const char* kBlackout = "GameplayCanvas/Blackout";

/// One headless run of the game started in the driving scene with the autopilot on, on a
/// stored-settings file of its own that holds `stored` before the run begins.
class DrivingRun {
 public:
  /// `job`: the free-drive job the autopilot takes (empty: the nearest). `scene`: the one the
  /// run starts in (the menus lead on to the driving scene).
  /// `traffic`, `pedestrians`: cars and people in the city whatever the quality level
  /// (none given: the level's).
  DrivingRun(const std::string& name, const std::map<std::string, int>& stored,
             const std::string& job = "", const std::string& scene = "Gameplay",
             std::optional<int> traffic = std::nullopt,
             std::optional<int> pedestrians = std::nullopt)
      : dir_("driving-" + name) {
    prefsPath_ = dir_.file("prefs.sqlite3");
    {
      auto p = Prefs::Open(prefsPath_);
      for (const auto& [key, value] : stored) p->SetInt(key, value);
      p->Flush();
    }
    AppOptions o;
    o.backend = "headless";
    o.scene = scene;
    o.autopilot = true;
    o.prefsPath = prefsPath_;
    o.settingsPath = dir_.file("settings.json");  // none: the built-in settings
    o.quiet = true;
    o.seed = 7;
    o.job = job;
    o.traffic = traffic;
    o.pedestrians = pedestrians;
    app_ = std::make_unique<Application>(o);
    started_ = app_->Start([this](Engine& e) { content::RegisterScenes(e, assets_); });
  }
  ~DrivingRun() { app_.reset(); }

  bool started() const { return started_; }
  Engine& engine() { return app_->engine(); }
  Prefs& prefs() { return *engine().services().prefs; }
  double now() { return engine().time().timeAsDouble(); }
  GameObject* Find(const std::string& path) { return engine().Find(path); }
  bool Shown(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  bool Click(const std::string& path) { return engine().services().ui->ClickPath(path); }

  /// Runs frames for `seconds` of game time.
  void Run(double seconds) {
    const double end = now() + seconds;
    while (now() < end - 1e-6) app_->Frame();
  }
  /// Runs frames until `done` holds or `seconds` of game time pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = now() + seconds;
    while (!done()) {
      if (now() >= end) return false;
      app_->Frame();
    }
    return true;
  }
  GameObject& car() { return *engine().FindWithTag("Player"); }
  /// Puts the car, standing still, in the middle of the object at `path` (a job starter),
  /// facing the way it faces.
  bool PutCarIn(const std::string& path) {
    GameObject* at = Find(path);
    if (!at) return false;
    car().GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
    car().transform().setPosition(at->transform().position() +
                                  Vector3{0, content::placement::kCarHeight, 0});
    car().transform().setRotation(at->transform().rotation());
    return true;
  }
  std::string Where() {
    Vector3 p = car().transform().position();
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.z);
    return buf;
  }

 private:
  kb::test::TempDir dir_;  // first: the run's files live in it
  content::Assets assets_;
  std::string prefsPath_;
  std::unique_ptr<Application> app_;
  bool started_ = false;
};

inline const content::LevelTable& Levels() {
  static const content::LevelTable table = [] {
    auto t = content::LoadLevelTable(content::ShippedLevelTablePath());
    return t ? *t : content::LevelTable{};
  }();
  return table;
}

}  // namespace kb::test
