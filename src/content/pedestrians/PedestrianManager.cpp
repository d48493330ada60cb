#include "content/pedestrians/PedestrianManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/pedestrians/Pedestrian.h"
#include "content/pedestrians/pedestrian_density.h"
#include "content/pedestrians/pedestrian_models.h"
#include "content/traffic/TrafficCar.h"
#include "content/traffic/TrafficManager.h"
#include "content/traffic/traffic_layers.h"
#include "content/traffic/traffic_models.h"
#include "content/world/city_plan.h"
#include "game/core/tags.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"

namespace kb::content {

namespace {

/// Seconds between looks at the quality level.
constexpr float kRefreshSeconds = 0.5f;
/// m/s a pedestrian hurries over the road at when a car comes.
constexpr float kHurry = 2.6f;
/// m/s² it speeds up and slows down at.
constexpr float kPaceChange = 3.0f;
/// Metres short of the road it waits at, on the kerb.
constexpr float kKerbWait = 0.3f;
/// A car closer than this to a crossing's middle is on it; one coming closer than `kSeen`
/// is coming to it.
constexpr float kOnCrossing = 6.0f, kSeen = 40.0f;
/// A car this close to a junction's centre and heading into it is at its stop line.
constexpr float kAtJunction = 16.0f;
/// The player's car on the move within this many metres (or standing closer than
/// `kPlayerNear`) keeps pedestrians on the kerb: the crossings near it stay clear for it
/// and for the traffic about it.
constexpr float kPlayerSeen = 50.0f, kPlayerNear = 8.0f;
/// Metres to either side of a car's way it clears, the seconds ahead it looks, the m/s a
/// pedestrian steps aside at and goes back at, and the most it steps aside.
constexpr float kClearance = 2.6f, kLookAhead = 1.6f, kStepAside = 4.5f, kStepBack = 0.9f,
                kMostAside = 4.5f;
/// Half the size of the player's car, metres, and how near its outline a pedestrian
/// steps away from it whichever way it goes.
constexpr float kCarHalfLength = 2.3f, kCarHalfWidth = 1.0f, kCarNear = 1.2f;
/// Metres a figure keeps from the car's outline whatever happens.
constexpr float kRoom = 0.35f;

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

Vector3 Right(const Vector3& d) {
  return {d.z, 0, -d.x};
}

std::shared_ptr<WalkNetwork> CityWalks() {
  static std::shared_ptr<WalkNetwork> walks = std::make_shared<WalkNetwork>(City());
  return walks;
}

}  // namespace

Random& PedestrianManager::Rng() {
  if (!rngReady_) {
    // A stream of its own, seeded from the engine's generator without drawing from it: the
    // traffic's choices stay what they are with or without people about.
    Random fork = random();
    rng_.InitState(fork.NextU64() ^ 0x7065646573747269ull);
    rngReady_ = true;
  }
  return rng_;
}

void PedestrianManager::Start() {
  if (!network) network = CityWalks();
  models_ = CityPedestrianModels();
  sight_.Refresh(engine());
}

bool PedestrianManager::TrySpawn() {
  const auto& walks = network->walks();
  if (walks.empty() || !sight_.HasCamera()) return false;
  Random& rnd = Rng();
  if (nearCorners_.empty()) return false;
  for (int attempt = 0; attempt < 12; ++attempt) {
    // A walk from a corner within reach of the camera.
    const auto& from =
        network->corners()[nearCorners_[rnd.Range(0, static_cast<int>(nearCorners_.size()))]];
    const int walk = from.walks[rnd.Range(0, static_cast<int>(from.walks.size()))];
    const WalkNetwork::Walk& w = walks[walk];
    // They appear on the pavements, never on a crossing.
    if (w.crossing || w.length < 2.0f) continue;
    const float along = rnd.Range(0.0f, w.length);
    const bool forward = rnd.value() < 0.5f;
    const float keepRight = rnd.Range(0.1f, 0.6f);
    // Where the figure will stand, to the right of the pavement's middle.
    const WalkNetwork::Spot spot = network->At(walk, along);
    const Vector3 p = spot.position + Right(forward ? spot.direction : -spot.direction) * keepRight;
    const float d = (p - sight_.Eye()).magnitude();
    // Not where it would be taken away again at once: far behind the camera.
    if (d < nearest || d > range || (d > behindRange && sight_.Behind(p)) || sight_.Seen(p))
      continue;
    if (player_ && (player_->transform().position() - p).magnitude() < nearest) continue;
    bool clear = true;
    for (const Vector3& q : positions_)
      if ((q - p).sqrMagnitude() < 1.5f * 1.5f) {
        clear = false;
        break;
      }
    if (!clear) continue;

    Pedestrian& person = Spawn(walk, along, forward, keepRight);
    positions_.push_back(person.transform().position());
    return true;
  }
  return false;
}

Pedestrian& PedestrianManager::Spawn(int walk, float along, bool forward, float keepRight) {
  if (!network) network = CityWalks();
  if (!models_) models_ = CityPedestrianModels();
  Random& rnd = Rng();
  GameObject& go = engine().CreateObject("Pedestrian", &gameObject().transform());
  go.setLayer(kTrafficLayer);
  auto& person = go.AddComponent<Pedestrian>();
  person.walk = walk;
  person.along = along;
  person.forward = forward;
  person.pace = rnd.Range(slowest, fastest);
  person.speed = person.pace;
  person.keepRight = keepRight;
  person.figure = rnd.Range(0, static_cast<int>(models_->figures.size()));
  person.phase = rnd.value();
  go.AddComponent<MeshFilter>().setSharedMesh(models_->Pose(person.figure, person.phase));
  // The traffic's paint: the figures join the cars' batched draw.
  go.AddComponent<MeshRenderer>().setSharedMaterial(CityTrafficModels()->body);
  Step(person, 0);
  people_.emplace_back(person);
  person.id = ++spawned_;
  return person;
}

bool PedestrianManager::CarComing(int walk) const {
  const Vector3 m = network->CrossingMiddle(walk);
  const int junction = network->walks()[walk].junction;
  const Vector3 centre = junction >= 0 ? network->junctionCentre(junction) : m;
  if (traffic)
    for (const Ref<TrafficCar>& c : traffic->cars()) {
      if (!c) continue;
      // A car on the junction, or at its stop line or coming to it, has the way first.
      if (c->crossing && c->curveNode == junction) return true;
      const Vector3 pos = c->transform().position(), fwd = Flat(c->transform().forward());
      const Vector3 toJunction = Flat(centre - pos);
      const float dj = toJunction.magnitude();
      if (dj < kAtJunction && Vector3::Dot(fwd, toJunction / dj) > 0.5f) return true;
      const Vector3 rel = Flat(m - pos);
      const float d = rel.magnitude();
      if (d < kOnCrossing) return true;
      if (d < kSeen && c->speed > 0.3f && Vector3::Dot(fwd, rel / d) > 0.6f) return true;
    }
  if (player_) {
    const Vector3 rel = Flat(m - player_->transform().position());
    const float d = rel.magnitude();
    if (d < kPlayerNear) return true;
    const Vector3 v = playerBody_ ? Flat(playerBody_->velocity()) : Vector3::zero();
    const float closing = d > 0 ? Vector3::Dot(v, rel / d) : 0.0f;
    if (d < kPlayerSeen && (closing > 1.5f || v.magnitude() > 2.0f)) return true;
  }
  return false;
}

bool PedestrianManager::Dodge(Pedestrian& p, float dt) {
  bool threat = false;
  Vector3 want;
  if (player_ && playerBody_) {
    const Vector3 rel = Flat(p.transform().position() - player_->transform().position());
    const Vector3 v = Flat(playerBody_->velocity());
    const Vector3 fwd = Flat(player_->transform().forward()).normalized();
    const Vector3 side = Right(fwd);
    const float across = Vector3::Dot(rel, side);
    const float sp2 = v.sqrMagnitude();
    // Beside the car or close before it: straight out to the side it is on.
    const float outAlong = std::fabs(Vector3::Dot(rel, fwd)) - kCarHalfLength;
    const float outAcross = std::fabs(across) - kCarHalfWidth;
    if (sp2 > 0.25f && std::hypot(std::max(outAlong, 0.0f), std::max(outAcross, 0.0f)) < kCarNear) {
      threat = true;
      want = side * (across >= 0 ? kStepAside : -kStepAside);
    } else if (sp2 > 1.0f) {
      // Where its way passes nearest, and when.
      const float t = Vector3::Dot(rel, v) / sp2;
      const Vector3 miss = rel - v * t;
      const float m = miss.magnitude();
      if (t > -0.3f && t < kLookAhead && m < kClearance) {
        threat = true;
        want = (m > 0.05f ? miss / m : Right(v.normalized())) * kStepAside;
      }
    }
  }
  if (threat) {
    if (p.asideSpeed.sqrMagnitude() < 0.01f) p.dodges++;
    p.asideSpeed = want;
  } else {
    const float a = p.aside.magnitude();
    p.asideSpeed =
        a > 0.02f ? p.aside * (-std::min(kStepBack, a / std::max(dt, 1e-3f)) / a) : Vector3::zero();
  }
  p.aside += p.asideSpeed * dt;
  if (p.aside.magnitude() > kMostAside) p.aside = p.aside.normalized() * kMostAside;
  return threat;
}

void PedestrianManager::KeepClear(Pedestrian& p, const Vector3& base) {
  if (!player_) return;
  // The player's car's outline with room for the figure, in the car's own directions.
  const Transform& car = player_->transform();
  const Vector3 fwd = Flat(car.forward()).normalized(), side = Right(fwd);
  const Vector3 rel = Flat(base + p.aside - car.position());
  const float along = Vector3::Dot(rel, fwd), across = Vector3::Dot(rel, side);
  const float inAlong = kCarHalfLength + kRoom - std::fabs(along);
  const float inAcross = kCarHalfWidth + kRoom - std::fabs(across);
  if (inAlong <= 0 || inAcross <= 0) return;
  // Inside it (it swung round at them faster than they could step): out by the nearest side.
  if (inAcross < inAlong)
    p.aside += side * (across >= 0 ? inAcross : -inAcross);
  else
    p.aside += fwd * (along >= 0 ? inAlong : -inAlong);
}

void PedestrianManager::Pose(Pedestrian& p, float walked) {
  MeshFilter* f = p.gameObject().GetComponent<MeshFilter>();
  if (!f) return;
  p.phase += walked / PedestrianModels::kStride;
  p.phase -= std::floor(p.phase);
  const std::shared_ptr<Mesh>& mesh =
      walked > 0 ? models_->Pose(p.figure, p.phase) : models_->figures[p.figure].standing;
  if (f->sharedMesh() != mesh) f->setSharedMesh(mesh);
}

void PedestrianManager::Step(Pedestrian& p, float dt) {
  const auto& walks = network->walks();
  const bool threat = Dodge(p, dt);
  const Vector3 before = p.aside;
  float target = p.pace;
  if (p.state == Pedestrian::State::Waiting) {
    p.wait -= dt;
    target = 0;
    if (p.wait <= 0 && !threat && !CarComing(p.walk)) p.state = Pedestrian::State::Crossing;
  }
  if (p.state == Pedestrian::State::Crossing && CarComing(p.walk)) target = kHurry;
  // Out of a car's way first, then on.
  if (threat) target = p.speed = 0;
  p.speed = p.speed < target ? std::min(target, p.speed + kPaceChange * dt)
                             : std::max(target, p.speed - kPaceChange * dt);
  float step = p.state == Pedestrian::State::Waiting ? 0.0f : p.speed * dt;
  const float walked = step + (p.aside - before).magnitude();

  for (int guard = 0; guard < 4 && step > 0; ++guard) {
    const WalkNetwork::Walk& w = walks[p.walk];
    const float done = p.Progress(w.length);
    // Up to the kerb of a crossing, and wait there.
    if (w.crossing && p.state == Pedestrian::State::Walking) {
      const float kerb = w.roadFrom - kKerbWait;
      if (done <= kerb && done + step > kerb) {
        p.along = p.forward ? kerb : w.length - kerb;
        p.state = Pedestrian::State::Waiting;
        p.wait = Rng().Range(0.4f, 2.5f);
        p.speed = step = 0;
        break;
      }
    }
    if (p.state == Pedestrian::State::Crossing && done + step > w.roadTo)
      p.state = Pedestrian::State::Walking;
    if (done + step < w.length) {
      p.along += p.forward ? step : -step;
      step = 0;
      break;
    }
    // At the corner: on round it, over a crossing, or back the way it came.
    step -= w.length - done;
    const int corner = p.forward ? w.to : w.from;
    const auto& ways = network->corners()[corner].walks;
    int next = p.walk;
    if (ways.size() > 1) {
      next = ways[Rng().Range(0, static_cast<int>(ways.size()) - 1)];
      if (next == p.walk) next = ways.back();
    }
    p.forward = next != p.walk ? walks[next].from == corner : !p.forward;
    p.walk = next;
    p.along = p.forward ? 0.0f : walks[next].length;
    p.state = Pedestrian::State::Walking;
  }

  const WalkNetwork::Spot s = network->At(p.walk, p.along);
  const Vector3 dir = p.forward ? s.direction : -s.direction;
  const Vector3 base = s.position + Right(dir) * p.keepRight;
  KeepClear(p, base);
  p.transform().SetPositionAndRotation(base + p.aside, Quaternion::LookRotation(dir));
  Pose(p, p.state == Pedestrian::State::Waiting && walked < 1e-4f ? 0.0f : walked);
}

void PedestrianManager::Update() {
  const float dt = time().deltaTime();
  settled_ += dt;
  if (!player_) {
    if (GameObject* go = FindWithTag(game::tag::kPlayer)) {
      player_ = Ref<GameObject>(*go);
      if (Rigidbody* rb = go->GetComponent<Rigidbody>()) playerBody_ = Ref<Rigidbody>(*rb);
      settled_ = 0;
    }
  }
  refreshClock_ -= dt;
  if (refreshClock_ <= 0) {
    refreshClock_ = kRefreshSeconds;
    nearCorners_.clear();
    const auto& corners = network->corners();
    // Walks reach at most a street's length (and a half, round the ring's corners) from
    // their corners.
    for (size_t c = 0; c < corners.size(); ++c)
      if ((corners[c].position - sight_.Eye()).magnitude() < range + 150.0f)
        nearCorners_.push_back(static_cast<int>(c));
    if (followQuality && services().renderer)
      density = PedestriansForQuality(services().renderer->quality().GetQualityLevel());
  }

  // Forget those destroyed from outside; take away those far out of sight, and any beyond
  // the number wanted, while no one sees them.
  int excess = static_cast<int>(people_.size()) - density;
  for (size_t i = 0; i < people_.size();) {
    Pedestrian* p = people_[i].get();
    bool drop = !p;
    if (p && sight_.HasCamera()) {
      const Vector3 at = p->transform().position();
      const float d = (at - sight_.Eye()).magnitude();
      // Those left behind go first, so that the pavements ahead fill as the car drives on.
      if ((d > recycleRange || excess > 0 || (d > behindRange && sight_.Behind(at))) &&
          !sight_.Seen(at))
        drop = true;
    }
    if (!drop) {
      ++i;
      continue;
    }
    if (p) {
      engine().DestroyImmediate(&p->gameObject());
      recycled_++;
      excess--;
    }
    people_.erase(people_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  onRoad_.clear();
  for (auto& p : people_) {
    Step(*p, dt);
    if (p->state == Pedestrian::State::Crossing) onRoad_.push_back(p->transform().position());
  }
  if (traffic) traffic->walkers = onRoad_;
}

void PedestrianManager::LateUpdate() {
  // New people once the frame's delayed calls have run: a cutscene's camera that took
  // over or handed back in them shows this frame.
  sight_.Refresh(engine());
  positions_.clear();
  for (auto& p : people_) positions_.push_back(p->transform().position());
  for (int n = 0; n < 3 && settled_ > 0.5f && static_cast<int>(people_.size()) < density; ++n)
    if (!TrySpawn()) break;
}

}  // namespace kb::content
