// The level table: the shipped data is valid (every checkpoint on a road and turned along
// it, totals that match, chains the roads join, times a competent driver makes with room
// to spare, levels that grow harder, jobs placed clear of parked cars), and a broken file
// is refused with one error line that says where.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "content/world/city_plan.h"
#include "content/world/level_table.h"
#include "content/world/mesh_builder.h"
#include "platform/render/render_fixture.h"

namespace kb::test {
namespace {

using content::CityRoads;
using content::LevelTable;
using content::Pose;

/// The speed a competent driver keeps up along the roads, m/s (50 km/h).
constexpr float kCompetent = 50 / 3.6f;

// Loads the table on first use and hands the same copy to every test after that. A load that fails
// yields a default-constructed table, so the failure shows up in the tests' own checks, such as
// the level count, and not here.
const LevelTable& Shipped() {
  static const LevelTable t = [] {
    auto loaded = content::LoadLevelTable(content::ShippedLevelTablePath());
    return loaded ? *loaded : LevelTable{};
  }();
  return t;
}

// Metres along the roads from `start` through every checkpoint in turn.
float ChainLength(const Vector3& start, const std::vector<Pose>& chain) {
  // Each leg starts at the checkpoint before it. A leg that no road joins has no finite length, so
  // it makes the whole sum non-finite too, and a comparison with a time limit then fails.
  float len = 0;
  Vector3 prev = start;
  for (const Pose& p : chain) {
    len += CityRoads().RouteLength(prev, p.position);
    prev = p.position;
  }
  return len;
}

// The heading runs along the road at that point (either way).
bool AlongRoad(const Pose& p) {
  auto r = CityRoads().Nearest(p.position);
  // The absolute value accepts both directions of travel. For unit vectors 0.9 is the cosine of
  // about 26 degrees, so a heading may be off the road's line by that much.
  return std::fabs(Vector3::Dot(r.direction, p.forward())) > 0.9f;
}

TEST(LevelTable, ShippedTableHasTenLevelsAndTheFreeMapJobs) {
  const LevelTable& t = Shipped();
  ASSERT_EQ(t.career.size(), 10u);
  // Three tallies over the career. A chase counts in `chases` only: `untimed` takes checkpoint
  // levels without a clock, since a chase's countdown lives in its own data and its `timed` stays
  // false.
  int untimed = 0, chases = 0, withZones = 0;
  std::set<std::string> names;
  for (const auto& l : t.career) {
    const bool chase = l.kind == content::LevelKind::Chase;
    chases += chase;
    untimed += !chase && !l.timed;
    withZones += !l.failZones.empty();
    EXPECT_FALSE(chase && l.timed) << l.name << ": a chase keeps its own countdown";
    EXPECT_FALSE(l.objective.empty()) << l.name;
    // insert() returns false in `second` when the name is already in the set, which is how a
    // duplicate is noticed.
    EXPECT_TRUE(names.insert(l.name).second) << "two levels called " << l.name;
    EXPECT_EQ(l.checkpointTotal, static_cast<int>(l.checkpoints.size())) << l.name;
    if (l.timed) {
      EXPECT_GT(l.timeLimit, 0) << l.name;
    }
  }
  EXPECT_GE(untimed, 2);
  EXPECT_LE(untimed, 3) << "most checkpoint levels are timed";
  EXPECT_GE(chases, 2);
  EXPECT_GE(withZones, 3);
  // Fatal on a mismatch, because the next lines index both jobs: the first has no clock, the
  // second has one.
  ASSERT_EQ(t.free.checkpointJobs.size(), 2u);
  EXPECT_FALSE(t.free.checkpointJobs[0].timed);
  EXPECT_TRUE(t.free.checkpointJobs[1].timed);
  // Limits count sixtieths of a second; the other tests divide by 60 to get seconds. So 9000 is
  // 150 s here, and the chase's 12000 below is 200 s.
  EXPECT_EQ(t.free.checkpointJobs[1].timeLimit, 9000);
  for (const auto& j : t.free.checkpointJobs) EXPECT_EQ(j.checkpoints.size(), 17u) << j.name;
  EXPECT_EQ(t.free.chase.timeLimit, 12000);
  EXPECT_FALSE(t.free.coins.empty());
  EXPECT_FALSE(t.free.speedTraps.empty());
  EXPECT_FALSE(t.free.failZones.empty());
}

TEST(LevelTable, EveryCheckpointStandsOnARoadAcrossIt) {
  const LevelTable& t = Shipped();
  // Applied to career chains and free-map jobs alike. Index i in the messages counts from 0, while
  // the gates placed in the world are named from 1.
  auto check = [](const std::string& what, const std::vector<Pose>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
      const Pose& p = chain[i];
      EXPECT_TRUE(CityRoads().OnRoad(p.position, 1.0f)) << what << " checkpoint " << i;
      EXPECT_TRUE(AlongRoad(p)) << what << " checkpoint " << i << " heading " << p.heading;
      // Gates are placed at ground height, while car starts are checked against their own car
      // height below. The loader fills in both, as the file gives only x and z.
      EXPECT_NEAR(p.position.y, content::placement::kGroundHeight, 1e-4f);
    }
  };
  for (const auto& l : t.career) {
    check(l.name, l.checkpoints);
    EXPECT_TRUE(CityRoads().OnRoad(l.start.position, 1.0f)) << l.name << " start";
    EXPECT_TRUE(AlongRoad(l.start)) << l.name << " start";
    EXPECT_NEAR(l.start.position.y, content::placement::kCarHeight, 1e-4f);
  }
  for (const auto& j : t.free.checkpointJobs) {
    check(j.name, j.checkpoints);
    EXPECT_TRUE(CityRoads().OnRoad(j.playerPosition.position, 1.0f)) << j.name;
  }
}

TEST(LevelTable, ChainsAreJoinedByRoadsAndTheirTimesAreMadeWithRoomToSpare) {
  const LevelTable& t = Shipped();
  for (const auto& l : t.career) {
    // Legs are checked for every level, timed or not; a level without checkpoints, such as a chase
    // with no chain, passes straight through the loop.
    Vector3 prev = l.start.position;
    for (size_t i = 0; i < l.checkpoints.size(); ++i) {
      const Vector3 at = l.checkpoints[i].position;
      float leg = CityRoads().RouteLength(prev, at);
      // A non-finite route length means no road joins the two points. This has to stop the test,
      // as the length is used in the sums that follow.
      ASSERT_TRUE(std::isfinite(leg)) << l.name << " checkpoint " << i << " cannot be reached";
      EXPECT_GT(leg, 25.0f) << l.name << " checkpoint " << i << " is on top of the one before";
      prev = at;
    }
    // Levels without a clock are done once their legs are checked; the time check below would have
    // no limit to compare with.
    if (!l.timed) continue;
    float seconds = ChainLength(l.start.position, l.checkpoints) / kCompetent;
    EXPECT_LE(seconds, 0.7f * l.timeLimit / 60) << l.name;
  }
  // The timed free-map job gets the same time check. Its 9000 is 150 s, 70% of that is 105 s, and
  // at 50 km/h (13.9 m/s) the chain may be about 1458 m long at most.
  const auto& timed = t.free.checkpointJobs[1];
  float seconds = ChainLength(timed.playerPosition.position, timed.checkpoints) / kCompetent;
  EXPECT_LE(seconds, 0.7f * timed.timeLimit / 60);
}

TEST(LevelTable, NoChainAsksForATurnRoundInTheRoad) {
  // Leaving a gate (or the start), the way on goes ahead, not back the way the car came.
  auto check = [](const std::string& what, Pose from, const std::vector<Pose>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
      auto route = CityRoads().Route(from.position, chain[i].position);
      // The first two route points give the direction of departure, so fewer than two cannot be
      // judged. The ASSERT leaves only this lambda: the rest of this chain is skipped, but the
      // next level is still checked.
      ASSERT_GE(route.size(), 2u) << what << " checkpoint " << i;
      Vector3 away = (route[1] - route[0]).normalized();
      // 1 is straight on, 0 a right-angle turn and -1 a full turn round. The bound of -0.5 lets
      // the route leave up to 120 degrees off the heading, so sharp corners pass.
      EXPECT_GT(Vector3::Dot(away, from.forward()), -0.5f)
          << what << ": turn round in the road after "
          << (i == 0 ? "the start" : "checkpoint " + std::to_string(i - 1));
      // The next leg is judged by this checkpoint's own heading. AlongRoad accepts a gate turned
      // either way, so this is where one facing backwards along the chain is caught.
      from = chain[i];
    }
  };
  for (const auto& l : Shipped().career) check(l.name, l.start, l.checkpoints);
  for (const auto& j : Shipped().free.checkpointJobs)
    check(j.name, j.playerPosition, j.checkpoints);
}

TEST(LevelTable, LevelsGrowHarder) {
  const LevelTable& t = Shipped();
  // The last values seen, kept apart for chases and checkpoint levels, so that a chase in between
  // does not break the comparison of the levels around it.
  float lastSpeed = 0, lastFleeing = 0;
  size_t lastCount = 0;
  for (const auto& l : t.career) {
    if (l.kind == content::LevelKind::Chase) {
      // Strictly faster each time, unlike the two checks below, which let a level equal the one
      // before it.
      EXPECT_GT(l.chase.speed, lastFleeing) << l.name << ": each chase's car is faster";
      lastFleeing = l.chase.speed;
      continue;
    }
    // Untimed levels take part in this check, but not in the one on speed below.
    EXPECT_GE(l.checkpoints.size(), lastCount) << l.name;
    lastCount = l.checkpoints.size();
    if (!l.timed) continue;
    // The average speed the clock asks for.
    float needed = ChainLength(l.start.position, l.checkpoints) / (l.timeLimit / 60);
    // For example, a 1000 m chain with a limit of 6000 (100 s) asks for 10 m/s, and the next timed
    // level must then ask for at least 10 m/s.
    EXPECT_GE(needed, lastSpeed) << l.name;
    lastSpeed = needed;
  }
}

TEST(LevelTable, JobsStandClearOfParkedCarsAndHazardsMatchTheMap) {
  const LevelTable& t = Shipped();
  const content::CityPlan& city = content::City();
  // True when no occupied bay has its centre within `gap` metres. The height of p is dropped, so
  // that the placement height of a pose does not add to the distance.
  auto clearOfCars = [&](const Vector3& p, float gap) {
    for (const auto& lot : city.lots)
      for (const auto& bay : lot.bays)
        if (bay.occupied && (bay.centre - Vector3(p.x, 0, p.z)).magnitude() < gap) return false;
    return true;
  };
  // A job may stand on a road or inside a parking lot; LotAt gives an index, and a negative one
  // means no lot.
  auto reachable = [&](const Vector3& p) {
    return CityRoads().OnRoad(p, 0.5f) || city.LotAt(p) >= 0;
  };
  const auto& pd = t.free.pickDrop;
  for (const Pose* p : {&pd.starter, &pd.pickup, &pd.dropoff, &t.free.chase.starter, &t.free.start,
                        &t.free.checkpointJobs[0].starter, &t.free.checkpointJobs[1].starter}) {
    EXPECT_TRUE(reachable(p->position)) << p->position.x << "," << p->position.z;
    EXPECT_TRUE(clearOfCars(p->position, 4.0f)) << p->position.x << "," << p->position.z;
  }
  // The stops are parking bays.
  for (const Pose* stop : {&pd.pickup, &pd.dropoff}) {
    // Starts above any real distance on the map, then shrinks to that of the nearest bay, occupied
    // or not. The loop above has already kept both stops 4 m from occupied bays, so a stop within
    // 0.2 m of a centre is on a free one.
    float best = 1e9f;
    for (const auto& lot : city.lots)
      for (const auto& bay : lot.bays)
        best = std::min(best,
                        (bay.centre - Vector3(stop->position.x, 0, stop->position.z)).magnitude());
    EXPECT_LT(best, 0.2f);
  }
  for (const Vector3& p : t.free.chase.route)
    EXPECT_TRUE(CityRoads().OnRoad(p, 0.5f)) << p.x << "," << p.z;
  for (const auto& l : t.career) {
    if (l.kind != content::LevelKind::Chase) continue;
    for (const Vector3& p : l.chase.route)
      EXPECT_TRUE(CityRoads().OnRoad(p, 0.5f)) << l.name << " " << p.x << "," << p.z;
    // The fleeing car starts ahead of the player's, on its route, the way it faces.
    const Vector3 ahead = l.chase.carStart.position - l.start.position;
    // The dot product measures only the distance along the player's heading: a car 40 m ahead and
    // 10 m to the side counts as 40. Being far off to one side or behind does not pass.
    EXPECT_GT(Vector3::Dot(ahead, l.start.forward()), 30.0f) << l.name;
    EXPECT_LT(Vector3::Distance(l.chase.carStart.position, l.chase.route.front()), 0.5f) << l.name;
  }
  for (const Vector3& c : t.free.coins)
    EXPECT_TRUE(CityRoads().OnRoad(c, 0.5f)) << c.x << "," << c.z;
  for (const auto& trap : t.free.speedTraps) {
    EXPECT_TRUE(CityRoads().OnRoad(trap.pose.position, 1.0f));
    EXPECT_TRUE(AlongRoad(trap.pose));
  }
  // Each fail zone covers one of the map's hazards, and no road.
  ASSERT_EQ(t.free.failZones.size(), city.hazards.size());
  // Here z is the zone, not an axis. A match needs the centre within 1 m and both sides within 1 m
  // of the hazard's, so moving or resizing a hazard in the city plan means changing the table too.
  for (const auto& z : t.free.failZones) {
    bool matched = false;
    for (const auto& h : city.hazards)
      matched |= (h.centre - Vector3(z.pose.position.x, 0, z.pose.position.z)).magnitude() < 1 &&
                 std::fabs(h.size.x - z.size.x) < 1 && std::fabs(h.size.y - z.size.y) < 1;
    EXPECT_TRUE(matched) << z.name;
    auto r = CityRoads().Nearest(z.pose.position);
    // Half the longer side must fit between the zone's centre and the nearest road: a zone of 20
    // by 10 needs more than 10 m, whichever way it lies.
    EXPECT_GT(r.distance, std::max(z.size.x, z.size.y) * 0.5f) << z.name << " lies on a road";
  }
}

// A career level's zone is a hazard of the map that a leg of its chain would cross as the
// crow flies while the roads go round it: a short cut that fails the level.
TEST(LevelTable, CareerFailZonesLieOnTheShortCutsTheRoadsGoRound) {
  const content::CityPlan& city = content::City();
  auto inside = [](const content::FailZone& z, const Vector3& p, float margin = 0) {
    const Vector3 d = p - z.pose.position;
    // Tests a box aligned with the world axes, grown by `margin` on each side. size.y is the
    // extent along world z. The zone's heading is ignored, which is why the test requires it to be
    // 0.
    return std::fabs(d.x) < z.size.x * 0.5f + margin && std::fabs(d.z) < z.size.y * 0.5f + margin;
  };
  // The roads keep clear of the zone and of the ring that warns of it (plus half a road).
  const float ring = content::placement::kFailZoneWarningMargin + 5;
  for (const auto& l : Shipped().career) {
    for (const auto& z : l.failZones) {
      EXPECT_NEAR(z.pose.heading, 0.0f, 1e-3f) << l.name << " " << z.name;
      bool matched = false;
      for (const auto& h : city.hazards)
        matched |= (h.centre - Vector3(z.pose.position.x, 0, z.pose.position.z)).magnitude() < 1;
      EXPECT_TRUE(matched) << l.name << ": " << z.name << " is not on a hazard of the map";
      bool tempted = false;
      Vector3 prev = l.start.position;
      for (const Pose& cp : l.checkpoints) {
        // Samples 19 points of the straight line at steps of a twentieth, leaving out both ends.
        // On a 200 m leg they are 10 m apart.
        bool crosses = false;
        for (int i = 1; i < 20; ++i)
          crosses |= inside(z, Vector3::Lerp(prev, cp.position, i / 20.f));
        const float straight = Vector3::Distance(prev, cp.position);
        // Crossing alone is not enough; the road must also be a real detour. If the straight line
        // is 100 m, the route has to be longer than 150 m. One such leg is enough for the zone.
        if (crosses && CityRoads().RouteLength(prev, cp.position) > 1.5f * straight) tempted = true;
        // Runs for each leg, including those that do not cross the zone, so that no part of the
        // proper way round enters the zone or its warning ring.
        for (const Vector3& p : CityRoads().Route(prev, cp.position))
          EXPECT_FALSE(inside(z, p, ring)) << l.name << ": the road passes by " << z.name;
        prev = cp.position;
      }
      EXPECT_TRUE(tempted) << l.name << ": no leg of the chain is tempted across " << z.name;
    }
  }
}

// The README's career table names the shipped levels in order, with their kinds and limits.
TEST(LevelTable, TheReadmesLadderIsTheShippedOne) {
  // The build supplies KB_TEST_SOURCE_DIR, so the README is found whatever directory the test runs
  // from.
  std::ifstream in(std::string(KB_TEST_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    // Keeps only table rows whose first cell starts with a digit, which drops the header and the
    // dashes under it. Another table in the README with numbered rows would be read as well and
    // upset the row count. The size check comes before line[2] is read.
    if (line.rfind("| ", 0) != 0 || line.size() < 4 || !std::isdigit(line[2])) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes the number cell 0. The closing bar adds no extra cell,
    // because getline finds nothing left after it.
    std::stringstream ss(line.substr(1));
    for (std::string cell; std::getline(ss, cell, '|');) {
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      // Trims the spaces: " 12 " has a = 1 and b = 2, giving two characters. A blank cell has no
      // such positions and becomes an empty string, which the fail zone check below relies on.
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    rows.push_back(cells);
  }
  const auto& career = Shipped().career;
  // Rows and levels are paired by index, so the loop may only run when the counts agree.
  ASSERT_EQ(rows.size(), career.size());
  for (size_t i = 0; i < career.size(); ++i) {
    const auto& l = career[i];
    ASSERT_GE(rows[i].size(), 6u) << i;
    EXPECT_EQ(rows[i][0], std::to_string(i + 1));
    EXPECT_EQ(rows[i][1], l.name);
    const bool chase = l.kind == content::LevelKind::Chase;
    // The kind cell must begin with "car chase" for a chase and must not for any other level; text
    // may follow it.
    EXPECT_EQ(rows[i][2].find("car chase") == 0, chase) << l.name;
    // A chase takes its limit from its own data. A limit of 9000 becomes 150 s and is printed as
    // "2:30", with the seconds padded to two digits.
    const int seconds =
        static_cast<int>(std::lround((chase ? l.chase.timeLimit : l.timeLimit) / 60));
    char limit[16];
    std::snprintf(limit, sizeof limit, "%d:%02d", seconds / 60, seconds % 60);
    if (chase || l.timed)
      EXPECT_EQ(rows[i][4].rfind(limit, 0), 0u) << l.name << " limit " << rows[i][4];
    else
      EXPECT_EQ(rows[i][4], "none") << l.name;
    // The cell for fail zones is blank exactly when the level has none; its wording is not
    // compared.
    EXPECT_EQ(rows[i][5].empty(), l.failZones.empty()) << l.name;
  }
}

// A small table that loads; the cases below break one thing in it each.
const char* kValid = R"({
  "career": [
    {
      "name": "One",
      "objective": "Go.",
      "start": {"at": [2.5, -255], "heading": 0},
      "timed": true,
      "timeLimit": 3600,
      "checkpointTotal": 2,
      "checkpoints": [
        {"at": [0, -150], "heading": 0},
        {"at": [0, -50], "heading": 0}
      ]
    }
  ],
  "free": {
    "start": {"at": [-50, -150], "heading": 0},
    "checkpointJobs": [],
    "pickAndDrop": {
      "starter": {"at": [0, 0], "heading": 0},
      "pickup": {"at": [0, 0], "heading": 0},
      "dropoff": {"at": [0, 0], "heading": 0}
    },
    "chase": {
      "starter": {"at": [0, 0], "heading": 0},
      "playerPosition": {"at": [0, 0], "heading": 0},
      "carStart": {"at": [0, 0], "heading": 0},
      "route": [[0, 0], [0, 50]],
      "loop": true, "speed": 15, "turnRadius": 7, "timeLimit": 12000
    },
    "coins": [[1, 2]],
    "speedTraps": [{"at": [0, 0], "heading": 0, "minSpeed": 60, "reward": 200}],
    "failZones": [{"name": "Pond", "at": [0, 0], "heading": 0, "size": [10, 10]}]
  }
})";

// Swaps the first occurrence only. Text that is not found fails the test and comes back unchanged,
// so a case cannot quietly lose its edit when kValid is reworded.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(LevelTable, ValidTextLoadsWithHeightsForEachUse) {
  LogCapture log;
  auto t = content::ParseLevelTable(kValid, "levels.json");
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(t->career[0].timeLimit, 3600);
  // The file's pair is x and z; the loader adds y according to use, here the car height and for
  // the coin below the coin height. [1, 2] thus becomes x 1, z 2.
  EXPECT_EQ(t->career[0].start.position, Vector3(2.5f, content::placement::kCarHeight, -255));
  EXPECT_EQ(t->free.coins[0], Vector3(1, content::placement::kCoinHeight, 2));
  // The JSON has no entry for pickupCar, so this pose comes from the loader.
  EXPECT_EQ(t->free.pickDrop.pickupCar.position.y, content::placement::kCarHeight);
}

// One edit of kValid and the error it must give. Both strings are looked for inside the log line,
// so `where` may stop after the line number, or even the file name, when the exact place is not
// pinned down.
struct Broken {
  const char* what;
  std::string text;
  const char* where;   // "line:col"
  const char* saying;  // part of the message
};

TEST(LevelTable, BrokenFilesGiveOneErrorLineWithTheirPlace) {
  const std::string v = kValid;
  const Broken cases[] = {
      {"syntax", Replace(v, "\"name\": \"One\",", "\"name\": \"One\""),
       "levels.json:5:", "expected '}'"},
      {"missing key", Replace(v, "\"objective\": \"Go.\",\n", ""),
       "levels.json:3:5:", "career[0]: \"objective\" is missing"},
      {"wrong type",
       Replace(v, "{\"at\": [0, -50], \"heading\": 0}", "{\"at\": [0], \"heading\": 0}"),
       "levels.json:12:16:", "career[0].checkpoints[1].at: expected a map position [x, z]"},
      {"total", Replace(v, "\"checkpointTotal\": 2", "\"checkpointTotal\": 3"),
       "levels.json:9:26:", "the number of checkpoints in the chain (2)"},
      {"timed without a limit", Replace(v, "\"timeLimit\": 3600,\n", ""),
       "levels.json:3:5:", "\"timeLimit\" is missing"},
      {"negative limit", Replace(v, "\"timeLimit\": 3600", "\"timeLimit\": -5"),
       "levels.json:8:20:", "above 0"},
      {"empty chain",
       Replace(Replace(v, "\"checkpointTotal\": 2", "\"checkpointTotal\": 0"),
               "[\n        {\"at\": [0, -150], \"heading\": 0},\n        {\"at\": [0, -50], "
               "\"heading\": 0}\n      ]",
               "[]"),
       "levels.json:10:22:", "at least one checkpoint"},
      {"fractional reward", Replace(v, "\"reward\": 200", "\"reward\": 2.5"),
       "levels.json:", "whole number"},
      {"reward beyond an int", Replace(v, "\"reward\": 200", "\"reward\": 3e9"),
       "levels.json:", "whole number"},
      {"total beyond an int", Replace(v, "\"checkpointTotal\": 2", "\"checkpointTotal\": 1e10"),
       "levels.json:9:26:", "the number of checkpoints in the chain (2)"},
      {"position beyond a float",
       Replace(v, "{\"at\": [0, -50], \"heading\": 0}", "{\"at\": [0, -5e39], \"heading\": 0}"),
       "levels.json:12:16:", "career[0].checkpoints[1].at: expected a map position [x, z]"},
      {"time beyond a float", Replace(v, "\"timeLimit\": 3600", "\"timeLimit\": 1e39"),
       "levels.json:8:20:", "too large"},
      {"number beyond a double", Replace(v, "\"timeLimit\": 3600", "\"timeLimit\": 1e400"),
       "levels.json:8:20:", "number overflow"},
      {"nested too deep",
       Replace(v, "\"timeLimit\": 3600", "\"timeLimit\": " + std::string(70000, '[')),
       "levels.json:8:", "deeper than"},
      {"not an object", "[1, 2]", "levels.json:1:1:", "expected an object"},
      {"unknown kind", Replace(v, "\"timed\": true,", "\"kind\": \"race\", \"timed\": true,"),
       "levels.json:7:", "career[0].kind: expected \"checkpoints\" or \"chase\""},
      {"chase without its car", Replace(v, "\"timed\": true,", "\"kind\": \"chase\","),
       "levels.json:3:5:", "career[0]: \"chase\" is missing"},
      {"zone without a size",
       Replace(v, "\"timed\": true,",
               "\"failZones\": [{\"name\": \"Pond\", \"at\": [0, 0], \"heading\": 0}], \"timed\": "
               "true,"),
       "levels.json:7:", "career[0].failZones[0]: \"size\" is missing"},
  };
  for (const Broken& c : cases) {
    // A new capture for each case, so that the count of one error belongs to this text alone.
    LogCapture log;
    auto t = content::ParseLevelTable(c.text, "levels.json");
    EXPECT_FALSE(t.has_value()) << c.what;
    // Exactly one line, with no follow-on errors. It is fatal because errors[0] is read next.
    ASSERT_EQ(log.errors.size(), 1u) << c.what;
    EXPECT_NE(log.errors[0].find(c.where), std::string::npos) << c.what << ": " << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.saying), std::string::npos) << c.what << ": " << log.errors[0];
  }
  // A file that cannot be read has no line or column to report, so the message carries just the
  // path and the reason.
  LogCapture log;
  EXPECT_FALSE(content::LoadLevelTable("/nonexistent/levels.json").has_value());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("/nonexistent/levels.json: cannot read"), std::string::npos);
}

}  // namespace
}  // namespace kb::test
