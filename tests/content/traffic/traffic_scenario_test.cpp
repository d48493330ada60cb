// The career levels and the free map's jobs played by the autopilot with the city's traffic
// at its fullest and the pedestrians, headless on the shipped driving scene: the traffic never
// blocks a level or a job, never trips a mission, carries none of the player's tags, and cars only
// appear out of the camera's sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "content/pedestrians/Pedestrian.h"
#include "content/pedestrians/PedestrianManager.h"
#include "content/scenes/driving_run.h"
#include "content/traffic/TrafficCar.h"
#include "content/traffic/TrafficManager.h"
#include "content/traffic/traffic_layers.h"
#include "game/gameplay/GameplayController.h"
#include "platform/runtime/log.h"

namespace kb::test {
namespace {

constexpr int kFullTraffic = 30, kMostPedestrians = 40;

content::TrafficManager* Traffic(DrivingRun& run) {
  GameObject* go = run.Find("Traffic");
  return go ? go->GetComponent<content::TrafficManager>() : nullptr;
}

/// Watches the traffic every frame: where new cars first stand (in the camera's picture:
/// inside its view and not behind a building), and their tags and layer.
struct TrafficWatch {
  int looked = 0, appearedInSight = 0, tagged = 0, offLayer = 0, most = 0;
  void Look(content::TrafficManager& t, const content::CameraSight& sight) {
    most = std::max(most, static_cast<int>(t.cars().size()));
    // The cars that appeared since the last look are the last ones of the list.
    const int fresh = t.spawned() - looked;
    looked = t.spawned();
    const auto& cars = t.cars();
    for (size_t i = cars.size() - std::min<size_t>(cars.size(), fresh); i < cars.size(); ++i) {
      const auto& c = cars[i];
      if (!c) continue;
      if (sight.InPicture(c->transform().position())) appearedInSight++;
      for (const Transform* part : {&c->transform(), &c->transform().GetChild(0)}) {
        const std::string& tag = part->gameObject().tag();
        if (tag == "Player" || tag == "VehicleBody" || tag == "PlayerCollider") tagged++;
        if (part->gameObject().layer() != content::kTrafficLayer) offLayer++;
      }
    }
  }
};

/// Watches the pedestrians: where they first stand, and that nothing solid or tagged is on
/// them.
struct PedestrianWatch {
  std::set<int> seen;
  int appearedInSight = 0, solid = 0;
  /// Metres between the player's car's outline and the nearest pedestrian.
  float closest = INFINITY;
  void Look(content::PedestrianManager& m, const Transform& car) {
    Vector3 fwd = car.forward();
    fwd.y = 0;
    fwd = fwd.normalized();
    for (const auto& p : m.pedestrians()) {
      if (!p) continue;
      Vector3 rel = p->transform().position() - car.position();
      rel.y = 0;
      // The body is 1.8 m by 4.3 m.
      const float along = std::fabs(Vector3::Dot(rel, fwd)) - 2.15f;
      const float across = std::fabs(rel.x * fwd.z - rel.z * fwd.x) - 0.9f;
      const float g = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
      closest = std::min(closest, g);
    }
    for (const auto& p : m.pedestrians()) {
      if (!p || !seen.insert(p->id).second) continue;
      if (m.sight().InPicture(p->transform().position())) appearedInSight++;
      const GameObject& go = p->gameObject();
      if (go.GetComponent<Collider>() || go.GetComponent<Rigidbody>() || go.tag() != "Untagged")
        solid++;
    }
  }
};

struct Case {
  std::string name;
  std::map<std::string, int> stored;
  std::string job;
  /// Seconds of game time the level or job has.
  double within;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (int n = 0; n < 10; ++n) {
    const content::CareerLevel& lv = Levels().career.at(n);
    double limit = 180;
    // A timed level inside 70 % of its limit, as without traffic; a chase inside its
    // countdown (and the intro before it).
    if (lv.kind == content::LevelKind::Chase)
      limit = lv.chase.timeLimit / 60.0 + 10;
    else if (lv.timed)
      limit = 0.7 * lv.timeLimit / 60.0;
    out.push_back({"Level" + std::to_string(n + 1),
                   {{"SelectedLevel", n}, {"UnlockedLevels", n + 1}, {"TotalCoins", 100}},
                   "",
                   limit});
  }
  for (const char* job : {"checkpoints", "timed-checkpoints", "pick-drop", "chase"})
    out.push_back({std::string("Free_") + job, {{"isFreeMode", 1}, {"TotalCoins", 100}}, job, 300});
  for (Case& c : out)
    for (char& ch : c.name)
      if (ch == '-') ch = '_';
  return out;
}

class WithTraffic : public ::testing::TestWithParam<Case> {};

TEST_P(WithTraffic, TheAutopilotFinishesItThroughTheTraffic) {
  const Case c = GetParam();
  DrivingRun run("traffic_" + c.name, c.stored, c.job, "Gameplay", kFullTraffic, kMostPedestrians);
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  const bool career = c.job.empty();
  auto* traffic = Traffic(run);
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->density, kFullTraffic);
  TrafficWatch watch;
  PedestrianWatch people;
  GameObject* walkers = run.Find("Pedestrians");
  ASSERT_NE(walkers, nullptr);
  auto* pedestrians = walkers->GetComponent<content::PedestrianManager>();
  const int coinsBefore = c.stored.at("TotalCoins");
  if (career) {
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/ObjectivePanel"); }, 5));
    run.RunUntil([&] { return !run.Shown("Adverts/Interstitial") && !run.Shown("Adverts/Video"); },
                 15);
    ASSERT_TRUE(run.Click(kObjectiveOk));
  }
  const double from = run.now();
  const bool done = run.RunUntil(
      [&] {
        watch.Look(*traffic, pedestrians->sight());
        if (GameObject* car = run.engine().FindWithTag("Player"))
          people.Look(*pedestrians, car->transform());
        if (career) return run.Shown(kCompletePanel);
        // A job ends on the pause panel, or (pick-and-drop) with its fare paid.
        return run.Shown(kPausePanel) || run.prefs().GetInt("TotalCoins") >= coinsBefore + 30000;
      },
      c.within);
  ASSERT_TRUE(done) << c.name << ": not done after " << run.now() - from << " s; car at "
                    << run.Where();
  EXPECT_FALSE(run.Shown(kTimeUpPanel)) << c.name;
  EXPECT_FALSE(run.Shown("GameplayCanvas/FailedPanel")) << c.name;
  EXPECT_GT(traffic->spawned(), 0) << c.name;
  EXPECT_LE(watch.most, kFullTraffic);
  EXPECT_EQ(watch.appearedInSight, 0) << c.name;
  EXPECT_EQ(watch.tagged, 0) << c.name;
  EXPECT_EQ(watch.offLayer, 0) << c.name;
  // People on the pavements all the way.
  EXPECT_GT(people.seen.size(), 10u) << c.name;
  EXPECT_EQ(people.appearedInSight, 0) << c.name;
  EXPECT_EQ(people.solid, 0) << c.name;
  // A figure is half a metre across.
  EXPECT_GT(people.closest, 0.25f) << c.name << ": the car ran into someone";
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << c.name << ": no error lines on the way";
}

INSTANTIATE_TEST_SUITE_P(Shipped, WithTraffic, ::testing::ValuesIn(Cases()),
                         [](const auto& i) { return i.param.name; });

TEST(CityTraffic, TheQualityLevelSetsHowManyCarsDrive) {
  for (auto [quality, cars] : {std::pair{0, 0}, std::pair{4, 26}}) {
    DrivingRun run("traffic_quality" + std::to_string(quality),
                   {{"isFreeMode", 1}, {"QualityLevel", quality}});
    ASSERT_TRUE(run.started());
    run.Run(5);
    auto* traffic = Traffic(run);
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->density, cars) << quality;
    EXPECT_EQ(static_cast<int>(traffic->cars().size()), cars) << quality;
  }
}

}  // namespace
}  // namespace kb::test
