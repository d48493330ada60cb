#include "game/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/core/tags.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/vehicle/FreeDriveJobs.h"

namespace kb::game {

namespace {

// Steering: full lock when the aim is this far off the nose.
constexpr float kFullLockDegrees = 35.0f;
// Speed keeping (km/h): a band around the wanted speed in which the pedals rest, and the
// error that gives full throttle or brake, with the least pedal used once outside the band.
constexpr float kThrottleBelowKmh = 3.0f;
constexpr float kBrakeAboveKmh = 4.0f;
constexpr float kFullThrottleErrorKmh = 15.0f;
constexpr float kFullBrakeErrorKmh = 20.0f;
constexpr float kMinThrottle = 0.35f;
constexpr float kMinBrake = 0.2f;
// Stuck: this slow for this long, then backed off for a moment.
constexpr float kStuckKmh = 2.0f;
constexpr float kStuckSeconds = 2.5f;
constexpr float kReverseSeconds = 1.5f;
// Other road users: how far ahead it looks (from its nose, across its width at bumper
// height), the gap it stands at and the one it adds per km/h, the km/h it allows per metre
// of clear road beyond the standing gap, and how long it waits behind one before backing off.
constexpr float kLookAheadMetres = 35.0f;
constexpr float kNoseMetres = 2.0f, kHalfWidth = 0.85f, kBumperHeight = 0.6f;
constexpr float kStandGapMetres = 4.0f, kGapMetresPerKmh = 0.25f;
constexpr float kKmhPerClearMetre = 3.0f;
constexpr float kLongestWaitSeconds = 6.0f;
// Cornering: the bend after the next point counts from this far out, fully this close
// (metres); the wanted speed falls from the top to the corner speed across this range of
// turn (degrees); past the sharpest turn a fraction of the corner speed.
constexpr float kBendFarMetres = 40.0f;
constexpr float kBendNearMetres = 10.0f;
constexpr float kGentleTurnDegrees = 15.0f;
constexpr float kSharpTurnDegrees = 75.0f;
constexpr float kTurnAroundDegrees = 100.0f;
constexpr float kTurnAroundShare = 0.6f;
// Stopping on the spot, v = sqrt(2 a d): the deceleration planned for (m/s²).
constexpr float kChaseStopDecel = 3.0f;
constexpr float kArriveStopDecel = 2.0f;
// Ramming the fleeing car: a turn sharper than this (degrees) holds the speed to this much
// over the corner speed (km/h).
constexpr float kRamSharpTurnDegrees = 25.0f;
constexpr float kRamTurnOverCornerKmh = 10.0f;
// Along the roads to the meeting point: planned again this often (seconds); closer than
// this it waits (metres); it slows to stop this far short of the point (metres), never
// under this speed (km/h) until it gets there.
constexpr float kChaseReplanSeconds = 1.0f;
constexpr float kChaseWaitMetres = 6.0f;
constexpr float kChaseStopShortMetres = 2.0f;
constexpr float kChaseLeastKmh = 8.0f;

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

bool Shown(const Ref<GameObject>& g) {
  return g && g->activeInHierarchy();
}

}  // namespace

void Autopilot::Start() {
  car_ = Ref<CarController>(gameObject().GetComponent<CarController>());
  if (!car_) {
    log::Error("Autopilot on '" + gameObject().name() +
               "' needs a CarController on the same object");
    setEnabled(false);
    return;
  }
  car_->playerControlled = false;
}

void Autopilot::Replan(const Vector3& from, const Vector3& to) {
  route_ = planRoute ? planRoute(from, to) : std::vector<Vector3>{};
  if (route_.empty() || Vector3::Distance(route_.back(), to) > 0.5f) route_.push_back(to);
  next_ = 0;
  routeGoal_ = to;
  plannedAt_ = time().time();
}

bool Autopilot::MustWait() const {
  const GameplayButtonsHandler* panels = GameplayButtonsHandler::Instance.get();
  if (!panels) return false;  // not in the driving scene
  if (Shown(panels->gamePauseScreen) || Shown(panels->gameCompleteScreen) ||
      Shown(panels->gameFailScreen) || Shown(panels->timeUpScreen) ||
      Shown(panels->levelObjectiveScreen))
    return true;
  // A cutscene switches the driving camera off.
  return !FindWithTag(tag::kMainCamera);
}

void Autopilot::Hold() {
  // The foot brake only while rolling forward: near a standstill it would select reverse.
  DriverInput in;
  in.brake = ForwardSpeed() > 0.5f ? 1.0f : 0.0f;
  in.handbrake = true;
  car_->input = in;
  stuckSeconds_ = 0;
  reverseSeconds_ = 0;
}

float Autopilot::RouteLength(const Vector3& from, const Vector3& to) const {
  std::vector<Vector3> way = planRoute ? planRoute(from, to) : std::vector<Vector3>{};
  way.push_back(to);
  float metres = 0;
  Vector3 at = from;
  for (const Vector3& p : way) {
    metres += Flat(p - at).magnitude();
    at = p;
  }
  return metres;
}

float Autopilot::ForwardSpeed() const {
  const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  return body ? Vector3::Dot(body->velocity(), transform().forward()) : 0.0f;
}

float Autopilot::FollowRoute(const Vector3& pos, const Vector3& goal, float topKmh) {
  // Skip points already reached (on the flat).
  while (next_ + 1 < route_.size() &&
         Vector3::Distance(Flat(route_[next_]), Flat(pos)) < reachMetres)
    ++next_;
  aim_ = route_[next_];
  (void)goal;

  const Vector3 toAim = Flat(aim_ - pos);
  const Vector3 fwd = Flat(transform().forward()).normalized();
  const Vector3 dir = toAim.normalized();
  const float angle = Vector3::Angle(fwd, dir);
  // Slow down when the next point needs a big turn or is close ahead of a turn.
  float turn = angle;
  if (next_ + 1 < route_.size()) {
    Vector3 after = Flat(route_[next_ + 1] - aim_).normalized();
    float bend = Vector3::Angle(dir, after);
    float near = Mathf::InverseLerp(kBendFarMetres, kBendNearMetres, toAim.magnitude());
    turn = std::max(turn, bend * near);
  }
  float wanted = Mathf::Lerp(topKmh, cornerKmh,
                             Mathf::InverseLerp(kGentleTurnDegrees, kSharpTurnDegrees, turn));
  if (angle > kTurnAroundDegrees) wanted = cornerKmh * kTurnAroundShare;
  return wanted;
}

float Autopilot::ClearAhead(const Vector3& pos, const Vector3& fwd, float look) const {
  Physics* physics = roadUsers ? services().physics : nullptr;
  if (!physics) return INFINITY;
  const Vector3 right{fwd.z, 0, -fwd.x};
  float best = INFINITY;
  // Down the middle and along both sides of the car, at bumper height.
  for (float side : {-kHalfWidth, 0.0f, kHalfWidth}) {
    RaycastHit hit;
    const Vector3 from = pos + right * side + Vector3{0, kBumperHeight, 0} + fwd * kNoseMetres;
    if (physics->Raycast(from, fwd, hit, look, roadUsers)) best = std::min(best, hit.distance);
  }
  return best;
}

void Autopilot::Drive(const Vector3& pos, float wanted, const Vector3& goal) {
  DriverInput in;
  const Vector3 fwd = Flat(transform().forward()).normalized();
  // Another road user ahead: keep a gap that grows with the speed, and wait behind it.
  const float clear = ClearAhead(pos, fwd, kLookAheadMetres);
  const bool waiting =
      clear < INFINITY && clear < kStandGapMetres + car_->speedKmh() * kGapMetresPerKmh;
  if (clear < INFINITY)
    wanted = std::min(wanted, std::max(0.0f, (clear - kStandGapMetres) * kKmhPerClearMetre));
  const Vector3 dir = Flat(aim_ - pos).normalized();
  const float angle = Vector3::Angle(fwd, dir);                              // degrees, 0..180
  const float side = Vector3::Dot(Vector3::Cross(fwd, dir), Vector3::up());  // > 0: right
  const float dt = time().fixedDeltaTime();

  // Recover when stuck against something: back off for a moment, steering the other way.
  const float speed = car_->speedKmh();
  if (reverseSeconds_ > 0) {
    reverseSeconds_ -= dt;
    in.brake = 1.0f;  // held at a standstill it selects reverse
    in.steer = side > 0 ? -1.0f : 1.0f;
    car_->input = in;
    return;
  }
  // Standing behind another road user is not being stuck, unless it does not move on.
  waitSeconds_ = waiting && speed < kStuckKmh ? waitSeconds_ + dt : 0.0f;
  stuckSeconds_ = speed < kStuckKmh && (!waiting || waitSeconds_ > kLongestWaitSeconds)
                      ? stuckSeconds_ + dt
                      : 0.0f;
  if (waiting && wanted < 1.0f && waitSeconds_ <= kLongestWaitSeconds) {
    in.brake = ForwardSpeed() > 0.5f ? 1.0f : 0.0f;  // at a standstill it would select reverse
    in.handbrake = true;
    car_->input = in;
    return;
  }
  if (stuckSeconds_ > kStuckSeconds) {
    stuckSeconds_ = 0;
    reverseSeconds_ = kReverseSeconds;
    Replan(pos, goal);
  }

  in.steer = std::clamp((side >= 0 ? 1.0f : -1.0f) * angle / kFullLockDegrees, -1.0f, 1.0f);
  if (speed < wanted - kThrottleBelowKmh) {
    in.throttle = std::clamp((wanted - speed) / kFullThrottleErrorKmh, kMinThrottle, 1.0f);
  } else if (speed > wanted + kBrakeAboveKmh) {
    in.brake = std::clamp((speed - wanted) / kFullBrakeErrorKmh, kMinBrake, 1.0f);
  }
  car_->input = in;
}

void Autopilot::FixedUpdate() {
  if (!car_) return;
  if (MustWait()) {
    Hold();
    return;
  }
  const Vector3 pos = transform().position();

  // A chase on: catch the fleeing car.
  if (chase_.Track(engine())) {
    target_ = Ref<GameObject>();
    if (chase_.close(pos)) {
      // Straight at it, slower where that means a sharp turn.
      aim_ = chase_.ram(pos);
      const Vector3 fwd = Flat(transform().forward()).normalized();
      const float angle = Vector3::Angle(fwd, Flat(aim_ - pos).normalized());
      float wanted = chase_.closingSpeedKmh();
      if (angle > kRamSharpTurnDegrees)
        wanted = std::min(wanted, cornerKmh + kRamTurnOverCornerKmh);
      Drive(pos, wanted, aim_);
      return;
    }
    // Along the roads to where it can meet the car, planned again as the car moves on.
    if (route_.empty() || time().time() - plannedAt_ > kChaseReplanSeconds) {
      chase_.Plan(pos,
                  [this](const Vector3& from, const Vector3& to) { return RouteLength(from, to); });
      Replan(pos, chase_.meet());
    }
    const float distance = Flat(chase_.meet() - pos).magnitude();
    const float stopKmh =
        3.6f * std::sqrt(2.0f * kChaseStopDecel * std::max(distance - kChaseStopShortMetres, 0.0f));
    if (distance < kChaseWaitMetres) {
      Hold();  // there first: wait for it
      return;
    }
    Drive(pos,
          std::min(FollowRoute(pos, chase_.meet(), chaseKmh), std::max(stopKmh, kChaseLeastKmh)),
          chase_.meet());
    return;
  }

  // The active checkpoint.
  if (GameObject* gate = FindWithTag(tag::kCarArrowTarget)) {
    if (target_.get() != gate) {
      target_ = Ref<GameObject>(gate);
      Replan(pos, gate->transform().position());
    }
    const Vector3 at = gate->transform().position();
    Drive(pos, FollowRoute(pos, at, cruiseKmh), at);
    return;
  }
  // A pick-and-drop bay to park in until its ring is full.
  if (GameObject* bay = FreeDriveJobs::WaitingBay(engine())) {
    Arrive(pos, *bay);
    return;
  }
  if (!jobTaken_) {
    TakeJob(pos);
    return;
  }
  Hold();  // nothing to drive to
}

bool Autopilot::Arrive(const Vector3& pos, GameObject& goal) {
  const Vector3 at = goal.transform().position();
  if (target_.get() != &goal) {
    target_ = Ref<GameObject>(goal);
    Replan(pos, at);
  }
  const float distance = Flat(at - pos).magnitude();
  if (distance < arriveMetres_) {
    Hold();
    return car_->speedKmh() < 2.0f;
  }
  // Slow enough to stop on the spot, gently.
  const float stopKmh = 3.6f * std::sqrt(2.0f * kArriveStopDecel * std::max(distance - 0.5f, 0.0f));
  const float wanted = std::min(FollowRoute(pos, at, cruiseKmh), std::max(stopKmh, 6.0f));
  Drive(pos, wanted, at);
  return false;
}

void Autopilot::TakeJob(const Vector3& pos) {
  const std::vector<FreeDriveJobs::Starter> starters = FreeDriveJobs::Starters(engine());
  const FreeDriveJobs::Starter* pick = nullptr;
  float best = INFINITY;
  for (const auto& s : starters) {
    if (!job.empty() && s.name != job) continue;
    const float d = Flat(s.zone->transform().position() - pos).magnitude();
    if (d < best) {
      best = d;
      pick = &s;
    }
  }
  if (!pick) {
    Hold();  // the job asked for is not on the map now
    return;
  }
  const bool still = Arrive(pos, *pick->zone);
  if (pick->offer->activeInHierarchy() && still) {
    jobTaken_ = true;
    pick->accept->Press();
  }
}

}  // namespace kb::game
