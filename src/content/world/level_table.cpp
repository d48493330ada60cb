/*
 * Turns the text of a level table into a LevelTable, all or nothing. LoadLevelTable reads the
 * whole file and hands it to ParseLevelTable, which fills the table through ReadLevel and
 * ReadFree. Both check their values with a stateless Reader and pass along each value's path from
 * the root. A failed check throws a DataError with that path; ParseLevelTable catches it, looks up
 * the line and column, logs one line and returns nothing, so no half-read table gets out.
 */
#include "content/world/level_table.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/config/data_document.h"
#include "platform/runtime/data_dir.h"
#include "platform/runtime/log.h"

namespace kb::content {

namespace {

using config::DataDocument;
using config::DataValue;
using PathStep = config::DataStep;
using Path = config::DataPath;

// A value of the file that is not what the table needs: where it is and what is wrong.
struct DataError {
  // Keys and list indexes from the root down, such as "career", 2, "start". An empty path means
  // the root itself.
  Path path;
  std::string what;
};

// Reading values with their path kept, so that an error can say where it is.
class Reader {
 public:
  // A missing member has no place in the text, so the error carries the path of the object that
  // should hold it.
  DataValue At(const DataValue& obj, const Path& path, const std::string& key) const {
    if (!obj.IsObject()) throw DataError{path, "expected an object"};
    std::optional<DataValue> member = obj.Find(key);
    if (!member) throw DataError{path, "\"" + key + "\" is missing"};
    return *member;
  }
  // Takes the path by value, so the caller's own path stays as it was and can be extended again
  // for the next member.
  static Path Sub(Path p, PathStep s) {
    p.push_back(std::move(s));
    return p;
  }
  /// A number that a float holds (1e39 does not).
  static bool IsFloat(const DataValue& v) {
    return v.IsNumber() && std::isfinite(static_cast<float>(v.Number()));
  }
  float Number(const DataValue& v, const Path& path) const {
    if (!v.IsNumber()) throw DataError{path, "expected a number"};
    if (!IsFloat(v)) throw DataError{path, "the number is too large"};
    return static_cast<float>(v.Number());
  }
  // The test is on the converted float, so a tiny number such as 1e-60, which becomes 0 as a
  // float, is refused too.
  float Positive(const DataValue& v, const Path& path) const {
    float f = Number(v, path);
    if (!(f > 0)) throw DataError{path, "expected a number above 0"};
    return f;
  }
  std::string Text(const DataValue& v, const Path& path) const {
    if (!v.IsText()) throw DataError{path, "expected a text in quotes"};
    return v.Text();
  }
  bool Flag(const DataValue& v, const Path& path) const {
    if (!v.IsFlag()) throw DataError{path, "expected true or false"};
    return v.Flag();
  }
  DataValue Array(const DataValue& v, const Path& path) const {
    if (!v.IsList()) throw DataError{path, "expected a list [...]"};
    return v;
  }
  /// [x, z] on the map, at height y.
  Vector3 Point(const DataValue& v, const Path& path, float y) const {
    // The second number of the pair becomes z, not y: [120, -40] at height 0.03 gives (120, 0.03,
    // -40).
    if (!v.IsList() || v.size() != 2 || !IsFloat(v[0]) || !IsFloat(v[1]))
      throw DataError{path, "expected a map position [x, z]"};
    return {static_cast<float>(v[0].Number()), y, static_cast<float>(v[1].Number())};
  }
  Vector2 Size(const DataValue& v, const Path& path) const {
    if (!v.IsList() || v.size() != 2 || !IsFloat(v[0]) || !IsFloat(v[1]) ||
        !(static_cast<float>(v[0].Number()) > 0) || !(static_cast<float>(v[1].Number()) > 0))
      throw DataError{path, "expected a size [across, along], both above 0"};
    return {static_cast<float>(v[0].Number()), static_cast<float>(v[1].Number())};
  }
  /// {"at": [x, z], "heading": degrees}.
  Pose PoseAt(const DataValue& v, const Path& path, float y) const {
    // The heading is kept as written, with no wrapping: 450 stays 450. Members other than "at" and
    // "heading" are not looked at, which lets callers pass a larger object that holds a pose among
    // its own members.
    Pose p;
    p.position = Point(At(v, path, "at"), Sub(path, "at"), y);
    p.heading = Number(At(v, path, "heading"), Sub(path, "heading"));
    return p;
  }
  std::vector<Pose> Chain(const DataValue& v, const Path& path) const {
    std::vector<Pose> out;
    // Array returns its value by copy; binding it to a const reference keeps that copy alive until
    // the end of the function. The other lists here are held the same way.
    const DataValue& list = Array(v, path);
    if (list.empty()) throw DataError{path, "a chain needs at least one checkpoint"};
    for (size_t i = 0; i < list.size(); ++i)
      out.push_back(PoseAt(list[i], Sub(path, i), placement::kGroundHeight));
    return out;
  }
  /// "timeLimit" in timer units, when "timed" is true.
  float TimeLimit(const DataValue& v, const Path& path, bool timed) const {
    // An untimed run returns before the member is looked up, so "timeLimit" may then be absent or
    // hold anything.
    if (!timed) return 0;
    return Positive(At(v, path, "timeLimit"), Sub(path, "timeLimit"));
  }
};

// The fleeing car of a chase: "carStart", "route", "loop", "speed", "turnRadius".
void ReadChaseRun(const Reader& r, const DataValue& ch, const Path& chPath, ChaseJob& c) {
  using R = Reader;
  // Serves both career levels and the free map. It leaves starter, playerPosition and timeLimit
  // alone; the callers set those they need.
  const float car = placement::kCarHeight;
  c.carStart = r.PoseAt(r.At(ch, chPath, "carStart"), R::Sub(chPath, "carStart"), car);
  const Path routePath = R::Sub(chPath, "route");
  const DataValue& route = r.Array(r.At(ch, chPath, "route"), routePath);
  if (route.size() < 2) throw DataError{routePath, "a route needs at least two points"};
  for (size_t i = 0; i < route.size(); ++i)
    c.route.push_back(r.Point(route[i], R::Sub(routePath, i), car));
  c.loop = r.Flag(r.At(ch, chPath, "loop"), R::Sub(chPath, "loop"));
  c.speed = r.Positive(r.At(ch, chPath, "speed"), R::Sub(chPath, "speed"));
  c.turnRadius = r.Number(r.At(ch, chPath, "turnRadius"), R::Sub(chPath, "turnRadius"));
}

// An empty list is accepted and gives no zones.
std::vector<FailZone> ReadZones(const Reader& r, const DataValue& v, const Path& zonesPath) {
  using R = Reader;
  std::vector<FailZone> out;
  const DataValue& zones = r.Array(v, zonesPath);
  for (size_t i = 0; i < zones.size(); ++i) {
    const Path p = R::Sub(zonesPath, i);
    FailZone z;
    z.name = r.Text(r.At(zones[i], p, "name"), R::Sub(p, "name"));
    // A zone keeps "at" and "heading" beside its "name" and "size", so the whole zone object is
    // read as the pose.
    z.pose = r.PoseAt(zones[i], p, placement::kGroundHeight);
    z.size = r.Size(r.At(zones[i], p, "size"), R::Sub(p, "size"));
    out.push_back(z);
  }
  return out;
}

CareerLevel ReadLevel(const Reader& r, const DataValue& v, const Path& path) {
  CareerLevel l;
  l.name = r.Text(r.At(v, path, "name"), Reader::Sub(path, "name"));
  l.objective = r.Text(r.At(v, path, "objective"), Reader::Sub(path, "objective"));
  l.start = r.PoseAt(r.At(v, path, "start"), Reader::Sub(path, "start"), placement::kCarHeight);
  // "kind" may be left out for a checkpoint level.
  if (std::optional<DataValue> kindValue = v.Find("kind")) {
    const Path kindPath = Reader::Sub(path, "kind");
    const std::string kind = r.Text(*kindValue, kindPath);
    // CareerLevel starts out as Checkpoints, so a missing "kind" and the text "checkpoints" both
    // leave it unchanged. Any other text is an error, so a misspelt kind cannot pass as a
    // checkpoint level.
    if (kind == "chase")
      l.kind = LevelKind::Chase;
    else if (kind != "checkpoints")
      throw DataError{kindPath, "expected \"checkpoints\" or \"chase\""};
  }
  // Optional here, though the free map must have the list. It is read before the two kinds part,
  // so a chase level gets its zones as well.
  if (std::optional<DataValue> zones = v.Find("failZones"))
    l.failZones = ReadZones(r, *zones, Reader::Sub(path, "failZones"));
  if (l.kind == LevelKind::Chase) {
    ReadChaseRun(r, r.At(v, path, "chase"), Reader::Sub(path, "chase"), l.chase);
    l.chase.playerPosition = l.start;
    // Returns before the checkpoint members are read, so a chase level may leave them out and
    // keeps the defaults: untimed, limit 0, no checkpoints, total 0. Its chase.timeLimit also
    // keeps the ChaseJob default of 12000, because ReadChaseRun does not read one.
    return l;
  }
  l.timed = r.Flag(r.At(v, path, "timed"), Reader::Sub(path, "timed"));
  l.timeLimit = r.TimeLimit(v, path, l.timed);
  l.checkpoints = r.Chain(r.At(v, path, "checkpoints"), Reader::Sub(path, "checkpoints"));
  const Path totalPath = Reader::Sub(path, "checkpointTotal");
  // The total repeats what the chain already says and serves as a cross-check: five checkpoints
  // with a total of 6, or of 5.5, refuse the whole table.
  float total = r.Number(r.At(v, path, "checkpointTotal"), totalPath);
  // Compared as a float first: a number beyond the int range has no int to become.
  if (total != static_cast<float>(l.checkpoints.size()))
    throw DataError{totalPath, "the total must be the number of checkpoints in the chain (" +
                                   std::to_string(l.checkpoints.size()) + ")"};
  l.checkpointTotal = static_cast<int>(l.checkpoints.size());
  return l;
}

CheckpointJob ReadJob(const Reader& r, const DataValue& v, const Path& path) {
  CheckpointJob j;
  j.name = r.Text(r.At(v, path, "name"), Reader::Sub(path, "name"));
  j.timed = r.Flag(r.At(v, path, "timed"), Reader::Sub(path, "timed"));
  // Needs the flag read just above, since that decides whether a limit is required.
  j.timeLimit = r.TimeLimit(v, path, j.timed);
  j.starter =
      r.PoseAt(r.At(v, path, "starter"), Reader::Sub(path, "starter"), placement::kGroundHeight);
  j.playerPosition = r.PoseAt(r.At(v, path, "playerPosition"), Reader::Sub(path, "playerPosition"),
                              placement::kCarHeight);
  j.checkpoints = r.Chain(r.At(v, path, "checkpoints"), Reader::Sub(path, "checkpoints"));
  return j;
}

FreeMap ReadFree(const Reader& r, const DataValue& v, const Path& path) {
  using R = Reader;
  // Each top-level member of the free map must be present, but the lists of jobs, coins, traps and
  // zones may be empty.
  FreeMap f;
  const float ground = placement::kGroundHeight, car = placement::kCarHeight;
  f.start = r.PoseAt(r.At(v, path, "start"), R::Sub(path, "start"), car);
  const Path jobsPath = R::Sub(path, "checkpointJobs");
  const DataValue& jobs = r.Array(r.At(v, path, "checkpointJobs"), jobsPath);
  for (size_t i = 0; i < jobs.size(); ++i)
    f.checkpointJobs.push_back(ReadJob(r, jobs[i], R::Sub(jobsPath, i)));

  const Path pdPath = R::Sub(path, "pickAndDrop");
  const DataValue& pd = r.At(v, path, "pickAndDrop");
  f.pickDrop.starter = r.PoseAt(r.At(pd, pdPath, "starter"), R::Sub(pdPath, "starter"), ground);
  f.pickDrop.pickup = r.PoseAt(r.At(pd, pdPath, "pickup"), R::Sub(pdPath, "pickup"), ground);
  f.pickDrop.dropoff = r.PoseAt(r.At(pd, pdPath, "dropoff"), R::Sub(pdPath, "dropoff"), ground);
  // The car poses are copies of the bays with the same x, z and heading; only the height changes,
  // from 0.03 to 0.2. The file therefore gives each bay once.
  f.pickDrop.pickupCar = f.pickDrop.pickup;
  f.pickDrop.pickupCar.position.y = car;
  f.pickDrop.dropoffCar = f.pickDrop.dropoff;
  f.pickDrop.dropoffCar.position.y = car;

  const Path chPath = R::Sub(path, "chase");
  const DataValue& ch = r.At(v, path, "chase");
  f.chase.starter = r.PoseAt(r.At(ch, chPath, "starter"), R::Sub(chPath, "starter"), ground);
  f.chase.playerPosition =
      r.PoseAt(r.At(ch, chPath, "playerPosition"), R::Sub(chPath, "playerPosition"), car);
  // The fleeing car's members sit directly in the "chase" object beside "starter" and "timeLimit",
  // so the same object and path are passed on.
  ReadChaseRun(r, ch, chPath, f.chase);
  f.chase.timeLimit = r.Positive(r.At(ch, chPath, "timeLimit"), R::Sub(chPath, "timeLimit"));

  const Path coinsPath = R::Sub(path, "coins");
  const DataValue& coins = r.Array(r.At(v, path, "coins"), coinsPath);
  for (size_t i = 0; i < coins.size(); ++i)
    f.coins.push_back(r.Point(coins[i], R::Sub(coinsPath, i), placement::kCoinHeight));

  const Path trapsPath = R::Sub(path, "speedTraps");
  const DataValue& traps = r.Array(r.At(v, path, "speedTraps"), trapsPath);
  for (size_t i = 0; i < traps.size(); ++i) {
    const Path p = R::Sub(trapsPath, i);
    SpeedTrap t;
    t.pose = r.PoseAt(traps[i], p, ground);
    t.minSpeed = r.Positive(r.At(traps[i], p, "minSpeed"), R::Sub(p, "minSpeed"));
    float reward = r.Number(r.At(traps[i], p, "reward"), R::Sub(p, "reward"));
    // The range is checked before the cast below: 1e9 fits an int, while a larger float might not.
    // The floor test refuses fractions such as 2.5.
    if (!(reward >= 1 && reward <= 1e9f) || reward != std::floor(reward))
      throw DataError{R::Sub(p, "reward"), "expected a whole number of coins from 1 to 1000000000"};
    t.reward = static_cast<int>(reward);
    f.speedTraps.push_back(t);
  }

  f.failZones = ReadZones(r, r.At(v, path, "failZones"), R::Sub(path, "failZones"));
  return f;
}

}  // namespace

std::optional<LevelTable> ParseLevelTable(const std::string& text, const std::string& source) {
  std::string error;
  // Declared outside the try block because the handler still needs the document to turn a path
  // into a line and column.
  std::optional<DataDocument> doc = DataDocument::Parse(text, &error);
  if (!doc) {
    log::Error(source + ":" + error + "; no levels loaded");
    return std::nullopt;
  }
  Reader r;
  try {
    LevelTable t;
    // Stays empty, so a missing "career" or "free" is reported against the table as a whole.
    const Path root;
    const DataValue top = doc->root();
    const DataValue career = r.Array(r.At(top, root, "career"), {std::string("career")});
    // Callers that get a table can rely on career having a first level.
    if (career.empty()) throw DataError{{std::string("career")}, "at least one level is needed"};
    for (size_t i = 0; i < career.size(); ++i)
      t.career.push_back(ReadLevel(r, career[i], {std::string("career"), i}));
    t.free = ReadFree(r, r.At(top, root, "free"), {std::string("free")});
    return t;
  } catch (const DataError& e) {
    // The path is all the error carries; the position is looked up only here, when something has
    // failed.
    config::TextPosition at = doc->Position(e.path);
    std::string where = DataDocument::PathText(e.path);
    log::Error(source + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
               (where.empty() ? "the table" : where) + ": " + e.what + "; no levels loaded");
    return std::nullopt;
  }
}

std::optional<LevelTable> LoadLevelTable(const std::string& path) {
  // Binary mode hands the parser the file's own bytes, with no line-ending translation on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error(path + ": cannot read the level table (" + std::strerror(errno) +
               "); no levels loaded");
    return std::nullopt;
  }
  std::stringstream ss;
  // An empty file inserts nothing and leaves the text empty; it still goes to the parser, which
  // decides what to make of it.
  ss << in.rdbuf();
  return ParseLevelTable(ss.str(), path);
}

std::string ShippedLevelTablePath() {
  return DataFile("data/levels.json");
}

}  // namespace kb::content
