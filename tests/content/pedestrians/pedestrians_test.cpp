// The city's pedestrians on the shipped city's pavements, with the camera far off looking
// away (so every pavement is out of sight): where they walk, where they wait, how they keep
// out of a car's way and how many there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "content/pedestrians/Pedestrian.h"
#include "content/pedestrians/PedestrianManager.h"
#include "content/pedestrians/pedestrian_density.h"
#include "content/pedestrians/pedestrian_models.h"
#include "content/pedestrians/walk_network.h"
#include "content/traffic/TrafficCar.h"
#include "content/traffic/TrafficManager.h"
#include "content/world/city_plan.h"
#include "platform/app/app_options.h"
#include "platform/config/game_settings.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/scene.h"

namespace kb::content {
namespace {

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

/// Metres from a point to the nearest street's centre line (the car parks' lanes left out).
float FromStreet(const Vector3& p) {
  float best = INFINITY;
  for (const Street& st : City().streets)
    for (size_t i = 1; i < st.centre.size(); ++i) {
      const Vector3 a = Flat(st.centre[i - 1]), ab = Flat(st.centre[i]) - a;
      const float t = std::clamp(Vector3::Dot(Flat(p) - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f);
      best = std::min(best, (a + ab * t - Flat(p)).magnitude());
    }
  return best;
}

/// On the zebra crossing of one of the grid's junctions.
bool OnZebra(const Vector3& p) {
  for (int j = 0; j < city::kGridLines * city::kGridLines; ++j) {
    const Vector3 rel = Flat(p - City().junctions[j].position);
    for (auto [along, across] : {std::pair{rel.x, rel.z}, std::pair{rel.z, rel.x}})
      if (std::fabs(along) >= 5.4f && std::fabs(along) <= 8.8f && std::fabs(across) <= 5.5f)
        return true;
  }
  return false;
}

TEST(WalkNetwork, PavementsMeetAtTheCornersAndCrossTheGridsJunctionsOnTheZebras) {
  const WalkNetwork net(City());
  const auto& walks = net.walks();
  int crossings = 0;
  for (size_t i = 0; i < walks.size(); ++i) {
    const auto& w = walks[i];
    ASSERT_GE(w.from, 0);
    ASSERT_GE(w.to, 0);
    EXPECT_LT((w.points.front() - net.corners()[w.from].position).magnitude(), 1e-3f) << i;
    EXPECT_LT((w.points.back() - net.corners()[w.to].position).magnitude(), 1e-3f) << i;
    for (float s = 0; s <= w.length; s += 0.5f) {
      const Vector3 p = net.At(static_cast<int>(i), s).position;
      const bool road = w.crossing && s > w.roadFrom && s < w.roadTo;
      if (road) {
        EXPECT_TRUE(OnZebra(p)) << i << " at " << s;
        EXPECT_LT(p.y, city::kKerbHeight) << i;
      } else {
        // On the pavement: off the road, short of the blocks.
        const float d = FromStreet(p);
        EXPECT_GT(d, city::kHalfRoad + (w.crossing ? 0.0f : 0.5f)) << i << " at " << s;
        EXPECT_LT(d, city::kBlockSetback) << i << " at " << s;
        EXPECT_FLOAT_EQ(p.y, city::kKerbHeight) << i;
      }
    }
    crossings += w.crossing;
  }
  // Every arm of the 5 x 5 grid of junctions has its crossing.
  EXPECT_EQ(crossings, 4 * city::kGridLines * city::kGridLines);

  // From any corner of the town's grid a pedestrian can walk to every other one (the ring
  // road's outer pavement is a loop of its own).
  std::vector<bool> reached(net.corners().size(), false);
  std::vector<int> open{0};
  reached[0] = true;
  while (!open.empty()) {
    const int c = open.back();
    open.pop_back();
    EXPECT_GE(net.corners()[c].walks.size(), 2u) << "corner " << c << " is a dead end";
    for (int w : net.corners()[c].walks)
      for (int n : {walks[w].from, walks[w].to})
        if (!reached[n]) reached[n] = true, open.push_back(n);
  }
  for (int c = 0; c < 4 * city::kGridLines * city::kGridLines; ++c) EXPECT_TRUE(reached[c]) << c;
}

TEST(PedestrianModels, EveryPoseIsOneSmallMeshAndTheLegsSwing) {
  const PedestrianModels m;
  ASSERT_GE(m.figures.size(), 6u);
  for (const auto& f : m.figures) {
    // Small enough to be gathered into the traffic's batched draw.
    EXPECT_LE(f.standing->vertexCount(), 1024);
    const float standing = f.standing->bounds().size().z;
    for (int p = 0; p < PedestrianModels::kPoses; ++p) EXPECT_LE(f.walking[p]->vertexCount(), 1024);
    // A quarter of the way through the cycle the legs are furthest apart.
    const auto& stride = m.Pose(static_cast<int>(&f - m.figures.data()), 0.25f);
    EXPECT_GT(stride->bounds().size().z, standing + 0.5f);
    EXPECT_NEAR(stride->bounds().size().y, PedestrianModels::kHeight, 0.08f);
  }
}

TEST(PedestrianDensity, TheQualityLevelUnlessTheCommandLineOrTheSettingsSay) {
  struct Case {
    int quality;
    std::optional<int> flag;
    int setting;
    int people;
  };
  for (const Case& c : std::vector<Case>{{0, {}, -1, 0},
                                         {1, {}, -1, 0},
                                         {2, {}, -1, 16},
                                         {5, {}, -1, 40},
                                         {1, 12, -1, 12},
                                         {5, 0, 30, 0},
                                         {1, {}, 30, 30},
                                         {3, 500, -1, kMaxPedestrians},
                                         {3, {}, 500, kMaxPedestrians}}) {
    AppOptions o;
    o.pedestrians = c.flag;
    GameSettings s;
    s.pedestrianDensity = c.setting;
    EXPECT_EQ(PedestrianDensity(&o, &s, c.quality), c.people)
        << c.quality << " " << c.flag.value_or(-1) << " " << c.setting;
  }
}

/// The city with its pedestrians (and, if asked, its traffic), seen from far away.
struct Town {
  explicit Town(int people, int cars = 0) {
    engine.services().prefs = prefs.get();
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    auto& cam = engine.CreateObject("Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPositionAndRotation({0, 30, -3000}, Quaternion::Euler(0, 180, 0));
    if (cars > 0) {
      traffic = &engine.CreateObject("Traffic").AddComponent<TrafficManager>();
      traffic->density = cars;
      traffic->nearest = 0;
      traffic->range = traffic->recycleRange = 1e6f;
    }
    manager = &engine.CreateObject("Pedestrians").AddComponent<PedestrianManager>();
    manager->density = people;
    manager->nearest = 0;
    manager->range = manager->recycleRange = manager->behindRange = 1e6f;
    if (traffic) manager->traffic = Ref<TrafficManager>(*traffic);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  }
  std::vector<Pedestrian*> People() const {
    std::vector<Pedestrian*> out;
    for (auto& p : manager->pedestrians())
      if (p) out.push_back(p.get());
    return out;
  }
  /// A stand-in for the player's car: a body tagged "Player" sliding at `velocity`.
  Rigidbody& PlayerCar(const Vector3& at, const Vector3& velocity) {
    GameObject& go = engine.CreateObject("PlayerCar");
    go.setTag("Player");
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity(velocity);
    return rb;
  }

  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Physics physics;
  Engine engine;
  TrafficManager* traffic = nullptr;
  PedestrianManager* manager = nullptr;
};

TEST(Pedestrians, WalkThePavementsCrossOnlyOnTheZebrasAndNeverMeetACarThere) {
  Town town(60, 40);
  std::set<const Pedestrian*> crossed, waited;
  int offWay = 0, runDown = 0, solid = 0;
  float closestCar = INFINITY;
  for (int f = 0; f < 60 * 90; ++f) {
    town.Step();
    for (Pedestrian* p : town.People()) {
      const Vector3 at = p->transform().position();
      const bool road = FromStreet(at) < city::kHalfRoad;
      if (road && (p->state != Pedestrian::State::Crossing || !OnZebra(at))) offWay++;
      if (p->state == Pedestrian::State::Crossing) crossed.insert(p);
      if (p->state == Pedestrian::State::Waiting) waited.insert(p);
      const GameObject& go = p->gameObject();
      if (f == 0 && (go.GetComponent<Collider>() || go.GetComponent<Rigidbody>() ||
                     (!go.tag().empty() && go.tag() != "Untagged")))
        solid++;
      if (!road) continue;
      for (const auto& c : town.traffic->cars()) {
        if (!c) continue;
        // Nearest the car's outline comes (a car is about 2 m by 5 m).
        const Vector3 rel = Flat(at - c->transform().position());
        const Vector3 fwd = Flat(c->transform().forward()).normalized();
        const float along = std::fabs(Vector3::Dot(rel, fwd)) - 2.5f;
        const float across = std::fabs(Vector3::Dot(rel, {fwd.z, 0, -fwd.x})) - 1.0f;
        const float gap = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
        closestCar = std::min(closestCar, gap);
        if (gap < 0.3f) runDown++;
      }
    }
  }
  EXPECT_EQ(static_cast<int>(town.People().size()), 60);
  EXPECT_EQ(offWay, 0) << "frames a pedestrian stood on the road off a crossing";
  EXPECT_EQ(runDown, 0) << "closest a car came to someone on the road: " << closestCar << " m";
  EXPECT_EQ(solid, 0) << "pedestrians carry no collider, body or tag";
  EXPECT_GT(crossed.size(), 10u);
  EXPECT_GT(waited.size(), 10u);
}

TEST(Pedestrians, WaitAtTheKerbWhileACarStandsAtTheCrossingAndCrossOnceItHasGone) {
  Town town(1);
  const WalkNetwork net(City());
  int zebra = -1;
  for (size_t i = 0; i < net.walks().size() && zebra < 0; ++i)
    if (net.walks()[i].crossing) zebra = static_cast<int>(i);
  ASSERT_GE(zebra, 0);
  const auto& w = net.walks()[zebra];
  Pedestrian& p = town.manager->Spawn(zebra, 0, true);
  Rigidbody& car = town.PlayerCar(net.CrossingMiddle(zebra) + Vector3(0, 0.5f, 3.5f), {});
  town.Step(60 * 8);
  EXPECT_EQ(p.state, Pedestrian::State::Waiting);
  EXPECT_LE(p.Progress(w.length), w.roadFrom);
  EXPECT_GT(FromStreet(p.transform().position()), city::kHalfRoad);
  // Standing still, legs together.
  EXPECT_EQ(p.gameObject().GetComponent<MeshFilter>()->sharedMesh(),
            CityPedestrianModels()->figures[p.figure].standing);
  // A car driving by within sight of the crossing keeps it there too.
  car.MovePosition(net.CrossingMiddle(zebra) + Vector3(30, 0.5f, 30));
  car.setVelocity({0, 0, 8});
  town.Step(60);
  EXPECT_EQ(p.state, Pedestrian::State::Waiting);
  town.engine.DestroyImmediate(&car.gameObject());
  bool over = false;
  for (int f = 0; f < 60 * 15 && !over; ++f) {
    town.Step();
    over = p.walk != zebra || p.Progress(w.length) > w.roadTo;
  }
  EXPECT_TRUE(over) << "still at " << p.Progress(w.length) << " m of " << w.length;
}

TEST(Pedestrians, StepOutOfTheWayOfACarComingAtThemOnlyAndThenWalkOn) {
  struct Case {
    const char* name;
    /// Metres off the pedestrian's line the car drives along.
    float aside;
    bool dodges;
  };
  for (const Case& c : {Case{"straight at it", 0.0f, true}, Case{"a metre off", 1.0f, true},
                        Case{"past on the road", 4.0f, false}}) {
    Town town(1);
    const WalkNetwork net(City());
    // A long straight pavement (a street of the grid, its own corner to corner).
    int walk = -1;
    for (size_t i = 0; i < net.walks().size() && walk < 0; ++i)
      if (!net.walks()[i].crossing && net.walks()[i].length > 80) walk = static_cast<int>(i);
    ASSERT_GE(walk, 0);
    Pedestrian& p = town.manager->Spawn(walk, 40, true);
    town.manager->slowest = town.manager->fastest = 0;
    p.pace = 0;
    town.Step();
    const WalkNetwork::Spot s = net.At(walk, 40);
    const Vector3 side{s.direction.z, 0, -s.direction.x};
    const Vector3 start = p.transform().position() + side * c.aside - s.direction * 40.0f;
    town.PlayerCar(start + Vector3(0, 0.6f, 0), s.direction * 14.0f);
    float closest = INFINITY;
    for (int f = 0; f < 60 * 5; ++f) {
      town.Step();
      const GameObject* car = town.engine.Find("PlayerCar");
      closest = std::min(
          closest,
          (Flat(car->transform().position()) - Flat(p.transform().position())).magnitude());
    }
    EXPECT_EQ(p.dodges > 0, c.dodges) << c.name;
    if (c.dodges) {
      EXPECT_GT(closest, 1.6f) << c.name;
    }
    // Back on its pavement once the car has gone.
    town.Step(60 * 6);
    EXPECT_LT(p.aside.magnitude(), 0.05f) << c.name;
  }
}

TEST(Pedestrians, ACarPutDownOnSomeoneLeavesThemBesideItNotInsideIt) {
  for (float yaw : {0.0f, 90.0f, 30.0f}) {
    Town town(1);
    const WalkNetwork net(City());
    int walk = -1;
    for (size_t i = 0; i < net.walks().size() && walk < 0; ++i)
      if (!net.walks()[i].crossing && net.walks()[i].length > 80) walk = static_cast<int>(i);
    Pedestrian& p = town.manager->Spawn(walk, 40, true);
    p.pace = 0;
    town.Step();
    Rigidbody& car = town.PlayerCar(p.transform().position() + Vector3(0.3f, 0.6f, 0.5f), {});
    car.transform().setRotation(Quaternion::Euler(0, yaw, 0));
    town.Step();
    // Outside the body (1.8 m by 4.3 m) with room for the figure.
    const Vector3 rel = Flat(p.transform().position() - car.transform().position());
    const Vector3 fwd = Flat(car.transform().forward()).normalized();
    const float along = std::fabs(Vector3::Dot(rel, fwd)),
                across = std::fabs(rel.x * fwd.z - rel.z * fwd.x);
    EXPECT_TRUE(along > 2.15f + 0.25f || across > 0.9f + 0.25f)
        << yaw << ": " << along << " along, " << across << " across";
  }
}

TEST(Pedestrians, InsideTheViewTheyAppearOnlyBehindABuilding) {
  Town town(30);
  GameObject* cam = town.engine.Find("Camera");
  cam->transform().SetPositionAndRotation({2.5f, 3, -150}, Quaternion::Euler(0, 0, 0));
  town.manager->nearest = 30;
  town.manager->range = 150;
  town.manager->recycleRange = 170;
  town.manager->behindRange = 60;
  // A block of a building across the view, 40 m ahead; the pavements beyond it are hidden.
  GameObject& wall = town.engine.CreateObject("Building");
  wall.transform().setPosition({2.5f, 10, -105});
  wall.AddComponent<BoxCollider>().setSize({120, 20, 10});
  std::set<int> seen;
  int inView = 0, inFront = 0;
  for (int f = 0; f < 60 * 10; ++f) {
    town.Step();
    for (Pedestrian* p : town.People()) {
      if (!seen.insert(p->id).second) continue;
      const Vector3 rel = p->transform().position() - cam->transform().position();
      // Inside the picture's width (60 degrees high at 16:9: some 46 degrees either side).
      if (std::fabs(std::atan2(rel.x, rel.z)) > 40.0f * Mathf::Deg2Rad) continue;
      inView++;
      if (p->transform().position().z < -110) inFront++;  // short of its near face
    }
  }
  EXPECT_GT(inView, 3) << "none appeared behind the building";
  EXPECT_EQ(inFront, 0) << "appeared in the open before the building";
}

TEST(Pedestrians, AppearAndGoOnlyOutOfSightAndFollowTheNumberWanted) {
  Town town(30);
  // The camera looks down an avenue of the town, pedestrians spawn round it.
  GameObject* cam = town.engine.Find("Camera");
  cam->transform().SetPositionAndRotation({2.5f, 2, -150}, Quaternion::Euler(0, 0, 0));
  town.manager->nearest = 30;
  town.manager->range = 150;
  town.manager->recycleRange = 170;
  town.manager->behindRange = 60;
  std::set<int> seen;
  int appearedInSight = 0, outOfBand = 0, crowded = 0;
  auto look = [&] {
    const auto people = town.People();
    for (Pedestrian* p : people) {
      if (!seen.insert(p->id).second) continue;
      const Vector3 at = p->transform().position();
      if (town.manager->sight().InPicture(at)) appearedInSight++;
      // Between the nearest and the farthest a newcomer stands from the camera, and apart.
      const float d = (at - cam->transform().position()).magnitude();
      if (d < 29.0f || d > 151.0f) outOfBand++;
      for (Pedestrian* q : people)
        if (q != p && (q->transform().position() - at).magnitude() < 1.0f) crowded++;
    }
  };
  for (int f = 0; f < 60 * 10; ++f) town.Step(), look();
  EXPECT_EQ(static_cast<int>(town.People().size()), 30);
  // Fewer wanted: those out of sight go; the camera moves on: those left behind go and
  // new ones appear ahead.
  town.manager->density = 10;
  town.Step(30);
  EXPECT_EQ(static_cast<int>(town.People().size()), 10);
  const int before = town.manager->recycled();
  for (int f = 0; f < 60 * 20; ++f) {
    cam->transform().setPosition({2.5f, 2, -150 + f * 0.3f});
    town.Step();
    look();
  }
  EXPECT_GT(town.manager->recycled(), before);
  EXPECT_EQ(appearedInSight, 0);
  EXPECT_EQ(outOfBand, 0);
  EXPECT_EQ(crowded, 0);
  for (Pedestrian* p : town.People())
    EXPECT_LT((p->transform().position() - cam->transform().position()).magnitude(), 175.0f);
}

}  // namespace
}  // namespace kb::content
