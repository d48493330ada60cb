#include "content/world/level_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/runtime/data_dir.h"
#include "platform/runtime/log.h"

namespace kb::content {

namespace {

using nlohmann::json;
using PathStep = std::variant<std::string, size_t>;
using Path = std::vector<PathStep>;

// A value of the file that is not what the table needs: where it is and what is wrong.
struct DataError {
  Path path;
  std::string what;
};

std::string PathText(const Path& path) {
  std::string s;
  for (const PathStep& step : path) {
    if (const std::string* key = std::get_if<std::string>(&step))
      s += (s.empty() ? "" : ".") + *key;
    else
      s += "[" + std::to_string(std::get<size_t>(step)) + "]";
  }
  return s.empty() ? "the table" : s;
}

void LineCol(const std::string& text, size_t offset, size_t& line, size_t& col) {
  line = 1;
  col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
}

// Finds where the value at `path` starts in the (well-formed) JSON text, walking it
// without building anything. Returns the offset of the deepest value reached.
class Locator {
 public:
  explicit Locator(const std::string& t) : t_(t) {}
  size_t Find(const Path& path) {
    size_t i = Ws(0);
    for (const PathStep& step : path) {
      size_t next = Step(i, step);
      if (next == std::string::npos) break;
      i = next;
    }
    return i;
  }

 private:
  size_t Ws(size_t i) const {
    while (i < t_.size() && std::isspace(static_cast<unsigned char>(t_[i]))) ++i;
    return i;
  }
  // After a string starting at i (on its quote); its text in `out`.
  size_t String(size_t i, std::string* out) const {
    ++i;
    while (i < t_.size() && t_[i] != '"') {
      if (t_[i] == '\\') {
        if (out) out->push_back(t_[i + 1]);
        i += 2;
        continue;
      }
      if (out) out->push_back(t_[i]);
      ++i;
    }
    return i + 1;
  }
  size_t Skip(size_t i) const {
    i = Ws(i);
    if (i >= t_.size()) return i;
    char c = t_[i];
    if (c == '"') return String(i, nullptr);
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i;
      while (true) {
        i = Ws(i);
        if (i >= t_.size() || t_[i] == close) return i + 1;
        if (c == '{') {
          i = Ws(String(i, nullptr));
          ++i;  // ':'
        }
        i = Ws(Skip(i));
        if (i < t_.size() && t_[i] == ',') ++i;
      }
    }
    while (i < t_.size() && t_[i] != ',' && t_[i] != '}' && t_[i] != ']' &&
           !std::isspace(static_cast<unsigned char>(t_[i])))
      ++i;
    return i;
  }
  size_t Step(size_t i, const PathStep& step) const {
    i = Ws(i);
    if (i >= t_.size()) return std::string::npos;
    if (const std::string* key = std::get_if<std::string>(&step)) {
      if (t_[i] != '{') return std::string::npos;
      ++i;
      while (true) {
        i = Ws(i);
        if (i >= t_.size() || t_[i] != '"') return std::string::npos;
        std::string name;
        i = Ws(String(i, &name));
        ++i;  // ':'
        i = Ws(i);
        if (name == *key) return i;
        i = Ws(Skip(i));
        if (i < t_.size() && t_[i] == ',') ++i;
      }
    }
    if (t_[i] != '[') return std::string::npos;
    ++i;
    for (size_t n = 0;; ++n) {
      i = Ws(i);
      if (i >= t_.size() || t_[i] == ']') return std::string::npos;
      if (n == std::get<size_t>(step)) return i;
      i = Ws(Skip(i));
      if (i < t_.size() && t_[i] == ',') ++i;
    }
  }
  const std::string& t_;
};

// Reading values with their path kept, so that an error can say where it is.
class Reader {
 public:
  const json& At(const json& obj, const Path& path, const std::string& key) const {
    if (!obj.is_object()) throw DataError{path, "expected an object"};
    auto it = obj.find(key);
    if (it == obj.end()) throw DataError{path, "\"" + key + "\" is missing"};
    return *it;
  }
  static Path Sub(Path p, PathStep s) {
    p.push_back(std::move(s));
    return p;
  }
  float Number(const json& v, const Path& path) const {
    if (!v.is_number()) throw DataError{path, "expected a number"};
    return v.get<float>();
  }
  float Positive(const json& v, const Path& path) const {
    float f = Number(v, path);
    if (!(f > 0)) throw DataError{path, "expected a number above 0"};
    return f;
  }
  std::string Text(const json& v, const Path& path) const {
    if (!v.is_string()) throw DataError{path, "expected a text in quotes"};
    return v.get<std::string>();
  }
  bool Flag(const json& v, const Path& path) const {
    if (!v.is_boolean()) throw DataError{path, "expected true or false"};
    return v.get<bool>();
  }
  const json& Array(const json& v, const Path& path) const {
    if (!v.is_array()) throw DataError{path, "expected a list [...]"};
    return v;
  }
  /// [x, z] on the map, at height y.
  Vector3 Point(const json& v, const Path& path, float y) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      throw DataError{path, "expected a map position [x, z]"};
    return {v[0].get<float>(), y, v[1].get<float>()};
  }
  Vector2 Size(const json& v, const Path& path) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
        !(v[0].get<float>() > 0) || !(v[1].get<float>() > 0))
      throw DataError{path, "expected a size [across, along], both above 0"};
    return {v[0].get<float>(), v[1].get<float>()};
  }
  /// {"at": [x, z], "heading": degrees}.
  Pose PoseAt(const json& v, const Path& path, float y) const {
    Pose p;
    p.position = Point(At(v, path, "at"), Sub(path, "at"), y);
    p.heading = Number(At(v, path, "heading"), Sub(path, "heading"));
    return p;
  }
  std::vector<Pose> Chain(const json& v, const Path& path) const {
    std::vector<Pose> out;
    const json& list = Array(v, path);
    if (list.empty()) throw DataError{path, "a chain needs at least one checkpoint"};
    for (size_t i = 0; i < list.size(); ++i)
      out.push_back(PoseAt(list[i], Sub(path, i), placement::kGroundHeight));
    return out;
  }
  /// "timeLimit" in timer units, when "timed" is true.
  float TimeLimit(const json& v, const Path& path, bool timed) const {
    if (!timed) return 0;
    return Positive(At(v, path, "timeLimit"), Sub(path, "timeLimit"));
  }
};

// The fleeing car of a chase: "carStart", "route", "loop", "speed", "turnRadius".
void ReadChaseRun(const Reader& r, const json& ch, const Path& chPath, ChaseJob& c) {
  using R = Reader;
  const float car = placement::kCarHeight;
  c.carStart = r.PoseAt(r.At(ch, chPath, "carStart"), R::Sub(chPath, "carStart"), car);
  const Path routePath = R::Sub(chPath, "route");
  const json& route = r.Array(r.At(ch, chPath, "route"), routePath);
  if (route.size() < 2) throw DataError{routePath, "a route needs at least two points"};
  for (size_t i = 0; i < route.size(); ++i)
    c.route.push_back(r.Point(route[i], R::Sub(routePath, i), car));
  c.loop = r.Flag(r.At(ch, chPath, "loop"), R::Sub(chPath, "loop"));
  c.speed = r.Positive(r.At(ch, chPath, "speed"), R::Sub(chPath, "speed"));
  c.turnRadius = r.Number(r.At(ch, chPath, "turnRadius"), R::Sub(chPath, "turnRadius"));
}

std::vector<FailZone> ReadZones(const Reader& r, const json& v, const Path& zonesPath) {
  using R = Reader;
  std::vector<FailZone> out;
  const json& zones = r.Array(v, zonesPath);
  for (size_t i = 0; i < zones.size(); ++i) {
    const Path p = R::Sub(zonesPath, i);
    FailZone z;
    z.name = r.Text(r.At(zones[i], p, "name"), R::Sub(p, "name"));
    z.pose = r.PoseAt(zones[i], p, placement::kGroundHeight);
    z.size = r.Size(r.At(zones[i], p, "size"), R::Sub(p, "size"));
    out.push_back(z);
  }
  return out;
}

CareerLevel ReadLevel(const Reader& r, const json& v, const Path& path) {
  CareerLevel l;
  l.name = r.Text(r.At(v, path, "name"), Reader::Sub(path, "name"));
  l.objective = r.Text(r.At(v, path, "objective"), Reader::Sub(path, "objective"));
  l.start = r.PoseAt(r.At(v, path, "start"), Reader::Sub(path, "start"), placement::kCarHeight);
  // "kind" may be left out for a checkpoint level.
  if (v.contains("kind")) {
    const Path kindPath = Reader::Sub(path, "kind");
    const std::string kind = r.Text(v["kind"], kindPath);
    if (kind == "chase")
      l.kind = LevelKind::Chase;
    else if (kind != "checkpoints")
      throw DataError{kindPath, "expected \"checkpoints\" or \"chase\""};
  }
  if (v.contains("failZones"))
    l.failZones = ReadZones(r, v["failZones"], Reader::Sub(path, "failZones"));
  if (l.kind == LevelKind::Chase) {
    ReadChaseRun(r, r.At(v, path, "chase"), Reader::Sub(path, "chase"), l.chase);
    l.chase.playerPosition = l.start;
    return l;
  }
  l.timed = r.Flag(r.At(v, path, "timed"), Reader::Sub(path, "timed"));
  l.timeLimit = r.TimeLimit(v, path, l.timed);
  l.checkpoints = r.Chain(r.At(v, path, "checkpoints"), Reader::Sub(path, "checkpoints"));
  const Path totalPath = Reader::Sub(path, "checkpointTotal");
  float total = r.Number(r.At(v, path, "checkpointTotal"), totalPath);
  l.checkpointTotal = static_cast<int>(total);
  if (static_cast<float>(l.checkpointTotal) != total ||
      l.checkpointTotal != static_cast<int>(l.checkpoints.size()))
    throw DataError{totalPath, "the total must be the number of checkpoints in the chain (" +
                                   std::to_string(l.checkpoints.size()) + ")"};
  return l;
}

CheckpointJob ReadJob(const Reader& r, const json& v, const Path& path) {
  CheckpointJob j;
  j.name = r.Text(r.At(v, path, "name"), Reader::Sub(path, "name"));
  j.timed = r.Flag(r.At(v, path, "timed"), Reader::Sub(path, "timed"));
  j.timeLimit = r.TimeLimit(v, path, j.timed);
  j.starter =
      r.PoseAt(r.At(v, path, "starter"), Reader::Sub(path, "starter"), placement::kGroundHeight);
  j.playerPosition = r.PoseAt(r.At(v, path, "playerPosition"), Reader::Sub(path, "playerPosition"),
                              placement::kCarHeight);
  j.checkpoints = r.Chain(r.At(v, path, "checkpoints"), Reader::Sub(path, "checkpoints"));
  return j;
}

FreeMap ReadFree(const Reader& r, const json& v, const Path& path) {
  using R = Reader;
  FreeMap f;
  const float ground = placement::kGroundHeight, car = placement::kCarHeight;
  f.start = r.PoseAt(r.At(v, path, "start"), R::Sub(path, "start"), car);
  const Path jobsPath = R::Sub(path, "checkpointJobs");
  const json& jobs = r.Array(r.At(v, path, "checkpointJobs"), jobsPath);
  for (size_t i = 0; i < jobs.size(); ++i)
    f.checkpointJobs.push_back(ReadJob(r, jobs[i], R::Sub(jobsPath, i)));

  const Path pdPath = R::Sub(path, "pickAndDrop");
  const json& pd = r.At(v, path, "pickAndDrop");
  f.pickDrop.starter = r.PoseAt(r.At(pd, pdPath, "starter"), R::Sub(pdPath, "starter"), ground);
  f.pickDrop.pickup = r.PoseAt(r.At(pd, pdPath, "pickup"), R::Sub(pdPath, "pickup"), ground);
  f.pickDrop.dropoff = r.PoseAt(r.At(pd, pdPath, "dropoff"), R::Sub(pdPath, "dropoff"), ground);
  f.pickDrop.pickupCar = f.pickDrop.pickup;
  f.pickDrop.pickupCar.position.y = car;
  f.pickDrop.dropoffCar = f.pickDrop.dropoff;
  f.pickDrop.dropoffCar.position.y = car;

  const Path chPath = R::Sub(path, "chase");
  const json& ch = r.At(v, path, "chase");
  f.chase.starter = r.PoseAt(r.At(ch, chPath, "starter"), R::Sub(chPath, "starter"), ground);
  f.chase.playerPosition =
      r.PoseAt(r.At(ch, chPath, "playerPosition"), R::Sub(chPath, "playerPosition"), car);
  ReadChaseRun(r, ch, chPath, f.chase);
  f.chase.timeLimit = r.Positive(r.At(ch, chPath, "timeLimit"), R::Sub(chPath, "timeLimit"));

  const Path coinsPath = R::Sub(path, "coins");
  const json& coins = r.Array(r.At(v, path, "coins"), coinsPath);
  for (size_t i = 0; i < coins.size(); ++i)
    f.coins.push_back(r.Point(coins[i], R::Sub(coinsPath, i), placement::kCoinHeight));

  const Path trapsPath = R::Sub(path, "speedTraps");
  const json& traps = r.Array(r.At(v, path, "speedTraps"), trapsPath);
  for (size_t i = 0; i < traps.size(); ++i) {
    const Path p = R::Sub(trapsPath, i);
    SpeedTrap t;
    t.pose = r.PoseAt(traps[i], p, ground);
    t.minSpeed = r.Positive(r.At(traps[i], p, "minSpeed"), R::Sub(p, "minSpeed"));
    float reward = r.Number(r.At(traps[i], p, "reward"), R::Sub(p, "reward"));
    t.reward = static_cast<int>(reward);
    if (static_cast<float>(t.reward) != reward || t.reward <= 0)
      throw DataError{R::Sub(p, "reward"), "expected a whole number of coins above 0"};
    f.speedTraps.push_back(t);
  }

  f.failZones = ReadZones(r, r.At(v, path, "failZones"), R::Sub(path, "failZones"));
  return f;
}

// The parser's message without its own prefix and position.
std::string ParseWhat(const json::parse_error& e) {
  std::string w = e.what();
  size_t at = w.find("parse error");
  if (at != std::string::npos) {
    size_t colon = w.find(": ", at);
    if (colon != std::string::npos) return w.substr(colon + 2);
  }
  return w;
}

}  // namespace

std::optional<LevelTable> ParseLevelTable(const std::string& text, const std::string& source) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    size_t line, col;
    LineCol(text, e.byte > 0 ? e.byte - 1 : 0, line, col);
    log::Error(source + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
               ParseWhat(e) + "; no levels loaded");
    return std::nullopt;
  }
  Reader r;
  try {
    LevelTable t;
    const Path root;
    const json& career = r.Array(r.At(doc, root, "career"), {std::string("career")});
    if (career.empty()) throw DataError{{std::string("career")}, "at least one level is needed"};
    for (size_t i = 0; i < career.size(); ++i)
      t.career.push_back(ReadLevel(r, career[i], {std::string("career"), i}));
    t.free = ReadFree(r, r.At(doc, root, "free"), {std::string("free")});
    return t;
  } catch (const DataError& e) {
    size_t line, col;
    LineCol(text, Locator(text).Find(e.path), line, col);
    log::Error(source + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
               PathText(e.path) + ": " + e.what + "; no levels loaded");
    return std::nullopt;
  }
}

std::optional<LevelTable> LoadLevelTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error(path + ": cannot read the level table (" + std::strerror(errno) +
               "); no levels loaded");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseLevelTable(ss.str(), path);
}

std::string ShippedLevelTablePath() {
  return DataFile("data/levels.json");
}

}  // namespace kb::content
