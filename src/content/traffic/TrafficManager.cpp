#include "content/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "content/traffic/TrafficCar.h"
#include "content/traffic/traffic_density.h"
#include "content/traffic/traffic_layers.h"
#include "content/traffic/traffic_models.h"
#include "content/world/city_plan.h"
#include "game/core/GameConstants.h"
#include "game/core/tags.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"

namespace kb::content {

namespace {

/// Metres before a junction's centre where its lanes end (the kerb line plus a stop gap).
constexpr float kJunctionClearance = 8.0f;
/// Centre-to-centre metres a car keeps to the thing ahead when standing.
constexpr float kStandGap = 7.5f;
/// Seconds of gap it keeps on the move.
constexpr float kTimeGap = 1.2f;
/// Metres ahead and to each side it looks for something in its way.
constexpr float kLookAhead = 40.0f, kLookSide = 2.1f;
/// Metres to each side a car looks for people crossing the road.
constexpr float kWalkerSide = 4.0f;
/// Someone up to this far along a street from a junction's centre is on its crossing.
constexpr float kWalkerNear = 10.0f;
constexpr float kAccel = 2.5f, kBrake = 6.5f;
/// Turning across a junction, m/s.
constexpr float kTurnSpeed = 6.0f;
/// The player's car this close to a junction's centre has it to itself.
constexpr float kPlayerOnJunction = 12.0f;
/// Seconds the player's car stands in a car's way before it pulls over, and how far.
constexpr float kPullOverAfter = 1.5f, kPullOver = 2.3f;
/// Seconds ahead of the player's car a junction is kept clear for it.
constexpr float kPlayerSeconds = 3.0f;
/// Seconds between looks at the places a job uses.
constexpr float kRefreshSeconds = 0.5f;

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

/// Horizontal distance from a point to an edge's centre line.
float DistanceToEdge(const RoadGraph::Edge& e, const Vector3& p) {
  float best = INFINITY;
  for (size_t i = 1; i < e.points.size(); ++i) {
    const Vector3 a = Flat(e.points[i - 1]), b = Flat(e.points[i]), q = Flat(p);
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, (a + ab * t - q).magnitude());
  }
  return best;
}

std::shared_ptr<TrafficLanes> CityLanes() {
  static std::shared_ptr<TrafficLanes> lanes =
      std::make_shared<TrafficLanes>(CityRoads(), city::kLaneOffset, kJunctionClearance);
  return lanes;
}

}  // namespace

std::shared_ptr<TrafficModels> CityTrafficModels() {
  static std::shared_ptr<TrafficModels> models = std::make_shared<TrafficModels>();
  return models;
}

void TrafficManager::Start() {
  if (!lanes) lanes = CityLanes();
  models_ = CityTrafficModels();
  models_->SetLampsLit(prefs().GetInt(game::GameConstants::SelectedMode, 0) != 0);
  layer_ = TrafficLayer();
  crossing_.assign(lanes->roads().nodes().size(), Ref<TrafficCar>());
  avoid_.assign(lanes->roads().edges().size(), false);
  FindCamera();
}

void TrafficManager::FindCamera() {
  if (Camera* cam = Camera::main(engine())) {
    camera_ = Ref<Transform>(cam->transform());
    const float half = cam->fieldOfView * 0.5f * Mathf::Deg2Rad;
    const float wide = std::atan(std::tan(half) * std::max(cam->aspect(), 1.0f));
    // The corners of the picture, and a margin for a turning camera.
    const float diag = std::atan(std::hypot(std::tan(half), std::tan(wide)));
    cameraCos_ = std::cos(std::min(diag + 12.0f * Mathf::Deg2Rad, 3.1f));
    drawDistance_ = cam->farClipPlane;
  }
  if (Renderer* r = services().renderer)
    drawDistance_ = std::min(drawDistance_, r->quality().current().drawDistance);
}

bool TrafficManager::InView(const Vector3& p) const {
  if (!camera_) return false;
  const Vector3 rel = p - camera_->position();
  const float d = rel.magnitude();
  if (d > drawDistance_) return false;
  // Close by it may be seen from any side a moment later.
  if (d < 15.0f) return true;
  return Vector3::Dot(rel / d, camera_->forward()) > cameraCos_;
}

void TrafficManager::RefreshAvoided() {
  avoidStale_ = false;
  keepOutPoints_.clear();
  if (keepOut) keepOut(keepOutPoints_);
  const auto& edges = lanes->roads().edges();
  for (size_t e = 0; e < edges.size(); ++e) {
    bool near = false;
    for (const Vector3& p : keepOutPoints_)
      if (DistanceToEdge(edges[e], p) < keepOutRadius) {
        near = true;
        break;
      }
    avoid_[e] = near;
  }
  ways_.clear();
  if (keepOffWays) keepOffWays(ways_);
  const RoadGraph& roads = lanes->roads();
  for (const auto& way : ways_)
    for (size_t i = 1; i < way.size(); ++i) {
      // A point between two of the way's points lies on the street it takes there.
      const RoadGraph::RoadPoint at = roads.Nearest((way[i - 1] + way[i]) * 0.5f);
      if (at.edge >= 0 && at.distance < 2.0f) avoid_[at.edge] = true;
    }
}

void TrafficManager::Place(TrafficCar& car, int lane, float along) {
  car.lane = lane;
  car.along = along;
  car.crossing = false;
  car.next = -1;
  car.speed = car.cruise * 0.8f;
  car.stuck = 0;
  car.offset = car.offsetSpeed = Vector3::zero();
  car.spin = car.spinSpeed = 0;
  car.standing = 0;
  const TrafficLanes::Spot s = lanes->At(lane, along);
  car.transform().SetPositionAndRotation(s.position, Quaternion::LookRotation(s.direction));
}

bool TrafficManager::TrySpawn() {
  const auto& all = lanes->lanes();
  if (all.empty() || !camera_) return false;
  Random& rnd = random();
  for (int attempt = 0; attempt < 12; ++attempt) {
    const int lane = rnd.Range(0, static_cast<int>(all.size()));
    const auto& l = all[lane];
    if (avoid_[l.edge] || l.end - l.start < 10.0f) continue;
    const float along = rnd.Range(l.start + 2.0f, l.end - 2.0f);
    const Vector3 p = lanes->At(lane, along).position;
    const float d = (p - camera_->position()).magnitude();
    if (d < nearest || d > range || InView(p)) continue;
    if (player_ && (player_->transform().position() - p).magnitude() < nearest) continue;
    bool clear = true;
    for (const Vector3& q : positions_)
      if ((q - p).sqrMagnitude() < 15.0f * 15.0f) {
        clear = false;
        break;
      }
    if (!clear) continue;

    const TrafficModel& m = models_->models[rnd.Range(0, static_cast<int>(models_->models.size()))];
    GameObject& go = engine().CreateObject(std::string("Traffic") + TrafficKindName(m.kind),
                                           &gameObject().transform());
    go.setLayer(layer_);
    auto& box = go.AddComponent<BoxCollider>();
    box.setSize(m.size);
    box.setCenter({0, m.size.y / 2, 0});
    const std::pair<const char*, std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>>>
        parts[] = {{"Body", {m.body, models_->body}},
                   {"Trim", {m.trim, models_->body}},
                   {"Glass", {m.glass, models_->glass}},
                   {"Lamps", {m.lamps, models_->lamps}}};
    auto addPart = [&](const char* name, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& material) -> GameObject& {
      GameObject& child = engine().CreateObject(name, &go.transform());
      child.setLayer(layer_);
      child.AddComponent<MeshFilter>().setSharedMesh(mesh);
      child.AddComponent<MeshRenderer>().setSharedMaterial(material);
      return child;
    };
    for (const auto& [name, part] : parts) addPart(name, part.first, part.second);
    auto& car = go.AddComponent<TrafficCar>();
    for (const Vector3& at : m.wheels) {
      Transform& wheel = addPart("Wheel", m.wheel, models_->body).transform();
      wheel.setLocalPosition(at);
      car.wheels.emplace_back(wheel);
      car.wheelRadius = at.y;  // the root stands on the road
    }
    car.cruise = rnd.Range(slowest, fastest);
    Place(car, lane, along);
    cars_.emplace_back(car);
    positions_.push_back(p);
    spawned_++;
    return true;
  }
  return false;
}

float TrafficManager::Gap(const TrafficCar& self, const Vector3& pos, const Vector3& dir,
                          bool* player) const {
  const Vector3 right{dir.z, 0, -dir.x};
  float best = INFINITY;
  auto consider = [&](const Vector3& q) {
    const Vector3 rel = Flat(q - pos);
    const float ahead = Vector3::Dot(rel, dir);
    if (ahead <= 0.5f || ahead > kLookAhead) return;
    if (std::fabs(Vector3::Dot(rel, right)) > kLookSide) return;
    best = std::min(best, ahead);
  };
  for (size_t i = 0; i < cars_.size(); ++i)
    if (cars_[i].get() != &self) consider(positions_[i]);
  // Someone on a crossing anywhere across the road ahead.
  for (const Vector3& w : walkers) {
    const Vector3 rel = Flat(w - pos);
    const float ahead = Vector3::Dot(rel, dir);
    if (ahead > 0.5f && ahead < kLookAhead && std::fabs(Vector3::Dot(rel, right)) < kWalkerSide)
      best = std::min(best, ahead);
  }
  const float cars = best;
  // On a junction it has the right of way: the player's car gives way to it there.
  if (player_ && !self.crossing) consider(player_->transform().position());
  *player = best < cars;
  return best;
}

bool TrafficManager::PlayerComing(int node, const TrafficCar& car) const {
  if (!player_) return false;
  const Vector3 at = player_->transform().position();
  const Vector3 to = Flat(lanes->roads().nodes()[node].position - at);
  const float d = to.magnitude();
  if (d < kPlayerOnJunction) return true;
  // Following this car in its lane, it reaches the junction after it.
  const Vector3 fromCar = Flat(at - car.transform().position());
  const Vector3 fwd = Flat(car.transform().forward());
  const Vector3 right{fwd.z, 0, -fwd.x};
  if (Vector3::Dot(fromCar, fwd) < 0 && std::fabs(Vector3::Dot(fromCar, right)) < 3.5f)
    return false;
  // Closing in on it: it keeps clear for the seconds the player's car needs to get there.
  const Rigidbody* rb = playerBody_.get();
  const float closing = rb && d > 0 ? Vector3::Dot(Flat(rb->velocity()), to / d) : 0.0f;
  return closing > 1.0f && d < kPlayerOnJunction + closing * kPlayerSeconds;
}

bool TrafficManager::MayCross(TrafficCar& car, int node) {
  Ref<TrafficCar>& holder = crossing_[node];
  if (holder && holder.get() != &car) return false;
  if (PlayerComing(node, car)) return false;
  // Nor while someone is on the crossing of the street it turns into.
  if (car.next >= 0 && !walkers.empty()) {
    const Vector3 centre = lanes->roads().nodes()[node].position;
    const TrafficLanes::Spot out = lanes->At(car.next, lanes->lanes()[car.next].start);
    const Vector3 arm = Flat(out.position - centre).normalized();
    for (const Vector3& w : walkers) {
      const Vector3 rel = Flat(w - centre);
      const float along = Vector3::Dot(rel, arm);
      if (along > 3.0f && along < kWalkerNear &&
          std::fabs(Vector3::Dot(rel, Vector3{arm.z, 0, -arm.x})) < kWalkerSide + 2.0f)
        return false;
    }
  }
  holder = Ref<TrafficCar>(car);
  car.holds = node;
  return true;
}

void TrafficManager::Release(TrafficCar& car) {
  if (car.holds >= 0 && crossing_[car.holds].get() == &car) crossing_[car.holds] = {};
  car.holds = -1;
}

void TrafficManager::Drive(TrafficCar& car, float dt) {
  const auto& all = lanes->lanes();
  TrafficLanes::Spot at =
      car.crossing ? car.curve.At(car.curveAlong) : lanes->At(car.lane, car.along);
  float wanted = car.cruise;
  // Keep the distance to whatever is ahead: standing gap plus a time gap on the move.
  const Vector3 right{at.direction.z, 0, -at.direction.x};
  bool player = false;
  const float gap = Gap(car, at.position + car.offset + right * car.aside, at.direction, &player);
  if (gap < INFINITY) wanted = std::min(wanted, std::max(0.0f, (gap - kStandGap) / kTimeGap));
  // The player's car standing in its way: after a moment it pulls over to let it by, and
  // waits there until the way is clear.
  const bool held = player && car.speed < 0.5f;
  car.blocked = held ? car.blocked + dt : 0.0f;
  if (car.blocked > kPullOverAfter || (car.aside > 0 && player))
    car.aside = std::min(kPullOver, car.aside + dt);
  else if (!player)
    car.aside = std::max(0.0f, car.aside - 0.7f * dt);
  if (car.aside > 0 && (player || car.aside > 0.5f * kPullOver))
    wanted = std::min(wanted, player ? 0.0f : 2.0f);
  if (car.crossing) {
    wanted = std::min(wanted, kTurnSpeed + (Vector3::Dot(car.curve.p2 - car.curve.p1,
                                                         car.curve.p1 - car.curve.p0) > 0
                                                ? 4.0f
                                                : 0.0f));
  } else {
    const auto& l = all[car.lane];
    const float left = l.end - car.along;
    // Choose the way on in good time, and ask for the junction when near its stop line.
    if (car.next < 0 && left < kLookAhead) car.next = lanes->PickNext(car.lane, random(), &avoid_);
    // A car with another one before it at the stop line (one that pulled back in from the
    // kerb) lets the junction go: held by a car that cannot reach it, it would stay shut
    // to the one in front for good.
    if (car.holds == l.to && gap < left + 2.0f) Release(car);
    // Only the first car of a queue asks: one behind it would hold the junction it cannot
    // reach.
    if (lanes->IsJunction(l.to) && left < car.speed * car.speed / (2 * kBrake) + 6.0f &&
        (gap < left + 2.0f || !MayCross(car, l.to)))
      wanted = std::min(wanted, std::max(0.0f, (left - 0.5f) * 1.2f));
  }
  if (car.Settle(dt)) {
    wanted = 0;
    car.speed = 0;
  }
  car.speed = car.speed < wanted ? std::min(wanted, car.speed + kAccel * dt)
                                 : std::max(wanted, car.speed - kBrake * dt);
  car.stuck = car.speed < 0.2f ? car.stuck + dt : 0.0f;
  float step = car.speed * dt;
  car.RollWheels(step);

  // Advance along the lane, across a junction, onto the next lane.
  for (int guard = 0; guard < 4 && step > 0; ++guard) {
    if (car.crossing) {
      const float room = car.curve.length - car.curveAlong;
      if (step < room) {
        car.curveAlong += step;
        step = 0;
      } else {
        step -= room;
        car.crossing = false;
        car.lane = car.next;
        car.next = -1;
        car.along = all[car.lane].start;
        Release(car);
      }
    } else {
      const auto& l = all[car.lane];
      const float room = l.end - car.along;
      if (step < room) {
        car.along += step;
        step = 0;
        break;
      }
      if (car.next < 0) car.next = lanes->PickNext(car.lane, random(), &avoid_);
      if (car.next < 0) {  // nowhere to go on: stand at the end
        car.along = l.end;
        car.speed = 0;
        break;
      }
      if (lanes->IsJunction(l.to) && !MayCross(car, l.to)) {
        car.along = l.end;
        car.speed = 0;
        break;
      }
      step -= room;
      if (lanes->Curved(l.to)) {
        car.curve = lanes->Link(car.lane, car.next);
        car.curveNode = l.to;
        car.curveAlong = 0;
        car.crossing = true;
      } else {
        car.lane = car.next;
        car.next = -1;
        car.along = all[car.lane].start;
      }
    }
  }
  at = car.crossing ? car.curve.At(car.curveAlong) : lanes->At(car.lane, car.along);
  const Quaternion heading =
      Quaternion::LookRotation(at.direction) * Quaternion::Euler(0, car.spin, 0);
  const Vector3 side{at.direction.z, 0, -at.direction.x};
  car.transform().SetPositionAndRotation(at.position + car.offset + side * car.aside, heading);
}

void TrafficManager::Update() {
  const float dt = time().deltaTime();
  // The camera that shows the scene now (a cutscene may have taken over).
  FindCamera();
  settled_ += dt;
  if (!player_) {
    if (GameObject* p = FindWithTag(game::tag::kPlayer)) {
      player_ = Ref<GameObject>(*p);
      if (Rigidbody* rb = p->GetComponent<Rigidbody>()) playerBody_ = Ref<Rigidbody>(*rb);
      settled_ = 0;
    }
  }
  refreshClock_ -= dt;
  if (refreshClock_ <= 0) {
    refreshClock_ = kRefreshSeconds;
    // The streets a job uses matter only to cars: none wanted and none about, they wait.
    if (density > 0 || !cars_.empty())
      RefreshAvoided();
    else
      avoidStale_ = true;
    if (followQuality && services().renderer)
      density = TrafficForQuality(services().renderer->quality().GetQualityLevel());
  }
  if (avoidStale_ && (density > 0 || !cars_.empty())) RefreshAvoided();

  // Forget cars destroyed from outside; take away those far out of sight, those stuck out
  // of sight, those on a street a job now uses while no one sees them, and any beyond the
  // number wanted.
  int excess = static_cast<int>(cars_.size()) - density;
  for (size_t i = 0; i < cars_.size();) {
    TrafficCar* car = cars_[i].get();
    bool drop = !car;
    if (car && camera_) {
      const Vector3 p = car->transform().position();
      const bool seen = InView(p);
      const float d = (p - camera_->position()).magnitude();
      if (!seen && (d > recycleRange || car->stuck > 20.0f || excess > 0 ||
                    (!car->crossing && avoid_[lanes->lanes()[car->lane].edge])))
        drop = true;
    }
    if (!drop) {
      ++i;
      continue;
    }
    if (car) {
      Release(*car);
      engine().DestroyImmediate(&car->gameObject());
      recycled_++;
      excess--;
    }
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  positions_.clear();
  for (auto& c : cars_) positions_.push_back(c->transform().position());
  for (size_t i = 0; i < cars_.size(); ++i) {
    Drive(*cars_[i], dt);
    positions_[i] = cars_[i]->transform().position();
  }
}

void TrafficManager::LateUpdate() {
  // A few new cars a frame until the number is reached, once the frame's delayed calls
  // have run: a cutscene's camera that took over or handed back in them shows this frame.
  // Not before the camera has caught up with the player's car where the level starts.
  FindCamera();
  for (int n = 0; n < 3 && settled_ > 0.5f && static_cast<int>(cars_.size()) < density; ++n)
    if (!TrySpawn()) break;
}

}  // namespace kb::content
