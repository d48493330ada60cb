// The city's traffic on a small fixture town: a grid of three by three junctions, 100 m
// apart, with the camera far off looking away (so every street is out of sight).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/traffic/TrafficCar.h"
#include "content/traffic/TrafficManager.h"
#include "content/traffic/traffic_density.h"
#include "content/traffic/traffic_lanes.h"
#include "content/traffic/traffic_layers.h"
#include "platform/app/app_options.h"
#include "platform/config/game_settings.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/runtime/random.h"
#include "platform/scene/scene.h"

namespace kb::content {
namespace {

constexpr float kOffset = 2.5f;

RoadGraph Grid() {
  RoadGraph g;
  int id[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) id[i][j] = g.AddNode({(i - 1) * 100.0f, 0, (j - 1) * 100.0f});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i < 2) g.AddEdge(id[i][j], id[i + 1][j], {}, 10);
      if (j < 2) g.AddEdge(id[i][j], id[i][j + 1], {}, 10);
    }
  return g;
}

struct Town {
  explicit Town(int cars) {
    engine.services().prefs = prefs.get();
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    auto& cam = engine.CreateObject("Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPositionAndRotation({0, 30, -2000}, Quaternion::Euler(0, 180, 0));
    lanes = std::make_shared<TrafficLanes>(roads, kOffset, 8.0f);
    auto& go = engine.CreateObject("Traffic");
    traffic = &go.AddComponent<TrafficManager>();
    traffic->lanes = lanes;
    traffic->density = cars;
    // Everything is far from the camera here: appear and stay anywhere in the town.
    traffic->nearest = 0;
    traffic->range = traffic->recycleRange = 1e6f;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  }
  std::vector<TrafficCar*> Cars() const {
    std::vector<TrafficCar*> out;
    for (auto& c : traffic->cars())
      if (c) out.push_back(c.get());
    return out;
  }

  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Physics physics;
  Engine engine;
  RoadGraph roads = Grid();
  std::shared_ptr<TrafficLanes> lanes;
  TrafficManager* traffic = nullptr;
};

TEST(TrafficLanes, EveryLaneKeepsRightOfTheCentreLineAndStopsShortOfItsJunctions) {
  RoadGraph g = Grid();
  TrafficLanes lanes(g, kOffset, 8.0f);
  ASSERT_EQ(lanes.lanes().size(), g.edges().size() * 2);
  for (size_t i = 0; i < lanes.lanes().size(); ++i) {
    const auto& l = lanes.lanes()[i];
    const auto s = lanes.At(static_cast<int>(i), l.length / 2);
    const auto centre = g.Nearest(s.position);
    EXPECT_NEAR(centre.distance, kOffset, 1e-3f) << i;
    // Right of the way it drives.
    const Vector3 toLane = s.position - centre.position;
    EXPECT_GT(Vector3::Dot(toLane, Vector3::Cross(Vector3::up(), s.direction)), 0) << i;
    // Every node of the grid is a junction or a corner: lanes stop short of them.
    EXPECT_FLOAT_EQ(l.length - l.end, 8.0f) << i;
    EXPECT_FLOAT_EQ(l.start, 8.0f) << i;
  }
}

TEST(TrafficLanes, TurnsNeverGoBackOrIntoAvoidedStreetsWhileAnotherWayIsOpen) {
  RoadGraph g = Grid();
  TrafficLanes lanes(g, kOffset, 8.0f);
  Random rnd(5);
  std::vector<bool> avoid(g.edges().size(), false);
  avoid[0] = avoid[3] = true;
  for (size_t i = 0; i < lanes.lanes().size(); ++i) {
    const auto& in = lanes.lanes()[i];
    for (int k = 0; k < 20; ++k) {
      const int next = lanes.PickNext(static_cast<int>(i), rnd, &avoid);
      ASSERT_GE(next, 0);
      const auto& out = lanes.lanes()[next];
      EXPECT_EQ(out.from, in.to);
      int open = 0;
      for (int o : lanes.LeavingFrom(in.to))
        if (lanes.lanes()[o].edge != in.edge && !avoid[lanes.lanes()[o].edge]) open++;
      if (open > 0) {
        EXPECT_NE(out.edge, in.edge);
        EXPECT_FALSE(avoid[out.edge]);
      }
    }
  }
}

TEST(TrafficLanes, TheCurveAcrossAJunctionJoinsTheTwoLanesEndToEnd) {
  RoadGraph g = Grid();
  TrafficLanes lanes(g, kOffset, 8.0f);
  for (size_t i = 0; i < lanes.lanes().size(); ++i) {
    const auto& in = lanes.lanes()[i];
    if (!lanes.IsJunction(in.to)) continue;
    for (int o : lanes.LeavingFrom(in.to)) {
      if (lanes.lanes()[o].edge == in.edge) continue;
      const auto c = lanes.Link(static_cast<int>(i), o);
      EXPECT_LT((c.At(0).position - lanes.At(static_cast<int>(i), in.end).position).magnitude(),
                1e-3f);
      EXPECT_LT(
          (c.At(c.length).position - lanes.At(o, lanes.lanes()[o].start).position).magnitude(),
          1e-3f);
      // A turn is a curve through the corner, never a cut across the junction's far side.
      EXPECT_GT(c.length, (c.p2 - c.p0).magnitude() - 1e-3f);
      EXPECT_LT(c.length, 30.0f);
    }
  }
}

TEST(Traffic, CarsKeepTheirGapsAndCrossAJunctionOneAtATime) {
  Town town(14);
  // Centre to centre: of cars heading the same way (one behind the other), and of any two
  // (passing side by side on the two lanes of a street).
  float behind = INFINITY, closest = INFINITY;
  for (int f = 0; f < 60 * 90; ++f) {
    town.Step();
    const auto cars = town.Cars();
    std::vector<int> crossing(town.roads.nodes().size(), 0);
    for (size_t i = 0; i < cars.size(); ++i) {
      // A car crossing a junction holds it; corners need no one's leave.
      if (cars[i]->crossing && town.lanes->IsJunction(cars[i]->curveNode)) {
        ASSERT_EQ(cars[i]->holds, cars[i]->curveNode);
        crossing[cars[i]->holds]++;
      }
      for (size_t j = i + 1; j < cars.size(); ++j) {
        const float d =
            (cars[i]->transform().position() - cars[j]->transform().position()).magnitude();
        closest = std::min(closest, d);
        if (Vector3::Dot(cars[i]->transform().forward(), cars[j]->transform().forward()) > 0.8f)
          behind = std::min(behind, d);
      }
    }
    for (int n : crossing) ASSERT_LE(n, 1) << "frame " << f;
  }
  EXPECT_EQ(town.Cars().size(), 14u);
  // The shortest car is 3.9 m long and the widest 1.9 m wide.
  EXPECT_GT(behind, 4.5f);
  EXPECT_GT(closest, 2.5f);
  // They went round the town rather than jamming: every car moves.
  int moving = 0;
  for (TrafficCar* c : town.Cars()) moving += c->speed > 1.0f;
  EXPECT_GE(moving, 7);
}

TEST(Traffic, CarsThatComeLaterStillKeepOffTheStreetsAJobUses) {
  // No traffic at first (nothing is worked out for it then), then some.
  Town town(0);
  town.traffic->keepOut = [](std::vector<Vector3>& out) { out.push_back({50, 0, 0}); };
  town.Step(45);  // between two of its twice-a-second looks at the streets
  town.traffic->density = 14;
  town.Step(5);  // the first cars come in
  const std::vector<bool>& avoided = town.traffic->avoided();
  ASSERT_TRUE(std::find(avoided.begin(), avoided.end(), true) != avoided.end());
  ASSERT_FALSE(town.Cars().empty());
  for (TrafficCar* c : town.Cars()) {
    if (c->crossing) continue;
    EXPECT_FALSE(avoided[town.lanes->lanes()[c->lane].edge]);
  }
}

TEST(Traffic, TheSameSeedDrivesTheSameTraffic) {
  auto run = [] {
    Town town(10);
    town.engine.random().InitState(42);
    town.Step(60 * 30);
    std::vector<Vector3> at;
    for (TrafficCar* c : town.Cars()) at.push_back(c->transform().position());
    return at;
  };
  const auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_LT((a[i] - b[i]).magnitude(), 1e-4f) << i;
}

/// Where the top of a car's wheel points, in the car's space.
Vector3 WheelTop(const TrafficCar& car, size_t i) {
  return car.wheels.at(i)->localRotation() * Vector3::up();
}

TEST(Traffic, ACarStopsBehindThePlayersCarStandingInItsLane) {
  Town town(1);
  town.Step(40);
  ASSERT_EQ(town.Cars().size(), 1u);
  TrafficCar& car = *town.Cars()[0];
  // On the move its wheels roll: each frame by the way it went, the tops forward.
  ASSERT_EQ(car.wheels.size(), 4u);
  for (int f = 0; f < 3; ++f) {
    const Vector3 from = car.transform().position(), top = WheelTop(car, 3);
    town.Step();
    const float metres = (car.transform().position() - from).magnitude();
    ASSERT_GT(metres, 0.05f);
    EXPECT_NEAR(Vector3::Angle(top, WheelTop(car, 3)), metres / car.wheelRadius * Mathf::Rad2Deg,
                0.5f);
    EXPECT_GT(Vector3::Dot(WheelTop(car, 3) - top, Vector3::forward()), 0);
    EXPECT_LT((WheelTop(car, 0) - WheelTop(car, 3)).magnitude(), 1e-4f);
  }
  const int lane = car.lane;
  const auto& l = town.lanes->lanes()[lane];
  // Put it at the lane's start and the player's car 40 m ahead in the same lane.
  car.along = l.start;
  auto& player = town.engine.CreateObject("Player");
  player.setTag("Player");
  player.transform().setPosition(town.lanes->At(lane, l.start + 40).position);
  town.Step(60 * 15);
  EXPECT_EQ(car.lane, lane);
  const float gap = (player.transform().position() - car.transform().position()).magnitude();
  EXPECT_GT(gap, 6.0f);
  EXPECT_LT(gap, 9.0f);
  EXPECT_LT(car.speed, 0.1f);
  // The way clears: it drives on.
  player.transform().setPosition({0, 0, 5000});
  town.Step(60 * 3);
  EXPECT_GT(car.speed, 3.0f);
}

TEST(Traffic, AKnockedCarIsShovedStandsAMomentThenDrivesOn) {
  Town town(1);
  town.Step(30);
  TrafficCar& car = *town.Cars()[0];
  const Vector3 before = car.transform().position();
  car.Knock(car.transform().right() * 10.0f);
  const Vector3 top = WheelTop(car, 0);
  town.Step(30);
  EXPECT_EQ(car.speed, 0.0f);
  // Shoved sideways, its wheels do not roll.
  EXPECT_LT((WheelTop(car, 0) - top).magnitude(), 1e-4f);
  const Vector3 shoved = car.transform().position();
  EXPECT_GT((shoved - before).magnitude(), 0.5f);
  EXPECT_LE(car.offset.magnitude(), 2.0f + 1e-4f);
  town.Step(60 * 2);  // still inside its 2.5 s stand
  EXPECT_EQ(car.speed, 0.0f);
  town.Step(60 * 4);
  EXPECT_GT(car.speed, 3.0f);
  EXPECT_LT(car.offset.magnitude(), 1.0f);
}

TEST(Traffic, ABodyDrivingIntoACarKnocksIt) {
  Town town(1);
  town.Step(30);
  TrafficCar& car = *town.Cars()[0];
  // Aimed at where the car will be half a second on.
  const Vector3 p = car.transform().position() + car.transform().forward() * (car.speed * 0.5f);
  auto& ball = town.engine.CreateObject("Ball");
  ball.transform().setPosition(p + car.transform().right() * 6.0f + Vector3{0, 0.8f, 0});
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  ball.AddComponent<SphereCollider>();
  rb.setVelocity(-car.transform().right() * 12.0f);
  town.Step(60);
  EXPECT_EQ(car.knocks, 1);
}

TEST(TrafficLayers, TrafficPassesThroughMissionTriggersUnseenButTheDefaultLayerTripsThem) {
  struct Counter : Behaviour {
    KB_BEHAVIOUR(Counter)
   public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { enters++; }
  };
  for (bool onTraffic : {true, false}) {
    Town town(0);
    auto& root = town.engine.CreateObject("Free");
    auto& gate = town.engine.CreateObject("Gate", &root.transform());
    auto& box = gate.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({6, 4, 2});
    auto& counter = gate.AddComponent<Counter>();
    PutTriggersOnMissionsLayer(root.transform());
    EXPECT_EQ(gate.layer(), kMissionsLayer);
    auto& mover = town.engine.CreateObject("Mover");
    if (onTraffic) mover.setLayer(TrafficLayer());
    mover.AddComponent<BoxCollider>().setSize({1.8f, 1.4f, 4});
    for (int i = 0; i <= 60; ++i) {
      mover.transform().setPosition({0, 0, -15.0f + 0.5f * static_cast<float>(i)});
      town.Step();
    }
    EXPECT_EQ(counter.enters, onTraffic ? 0 : 1) << (onTraffic ? "traffic" : "default");
  }
}

TEST(TrafficDensity, CommandLineThenSettingsFileThenQualityLevel) {
  AppOptions forced;
  forced.traffic = 5;
  AppOptions free;
  GameSettings file;
  file.trafficDensity = 12;
  GameSettings byQuality;
  struct Case {
    const AppOptions* options;
    const GameSettings* settings;
    int quality, cars;
  } cases[] = {
      {&forced, &file, 5, 5},     {&free, &file, 5, 12},     {&free, &byQuality, 0, 0},
      {&free, &byQuality, 5, 30}, {nullptr, nullptr, 2, 14}, {nullptr, nullptr, 9, 30},
      {&free, &byQuality, 1, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrafficDensity(c.options, c.settings, c.quality), c.cars)
        << c.quality << " " << (c.options && c.options->traffic ? *c.options->traffic : -1);
  // Nothing forced: the lowest level has no traffic, and more comes with each level up.
  for (int q = 1; q < 6; ++q) EXPECT_GT(TrafficForQuality(q), TrafficForQuality(q - 1));
}

}  // namespace
}  // namespace kb::content
