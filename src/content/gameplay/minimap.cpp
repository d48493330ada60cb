/*
 * Keeps a list of marks and a route to the current goal, and lays the same data out on the corner
 * map and, while it is open, on the full map. Collect fills marks_ and Plan fills way_, and Lay
 * reads both, so they must run before it. Lay creates no images: it moves and switches those
 * already in a view's pools, so the pool sizes cap what a map can show. Nothing is refreshed while
 * no car is selected.
 */
#include "content/gameplay/minimap.h"

#include <cmath>

#include "content/gameplay/city_map.h"
#include "content/gameplay/starter_marker.h"
#include "content/world/city_plan.h"
#include "game/core/GameConstants.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayController.h"
#include "game/missions/CollisionScript.h"
#include "game/missions/StartCarChaseLevel.h"
#include "game/missions/StartPickDropLevel.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "game/missions/TimedCheckpointLevel.h"
#include "game/vehicle/FreeDriveJobs.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/rect_transform.h"

namespace kb::content {

namespace {

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

/// The stored choice of a north-up corner map.
constexpr const char* kNorthUpKey = "MapNorthUp";

// Puts both anchors on one point with no offset, so the element sits at that fraction of its
// parent whatever the parent's size.
void Place(RectTransform& r, Vector2 uv) {
  r.anchorMin = r.anchorMax = uv;
  r.anchoredPosition = {0, 0};
}

}  // namespace

// The numbers index `shapes`, so the sprites must be stored in this order. Lay wraps them by the
// list's length: with five shapes, FleeingCar (6) would take index 1.
int Minimap::MarkShape(MapMark m) {
  // 0 circle, 1 square, 2 triangle, 3 cross, 4 diamond, 5 ring, 6 target.
  switch (m) {
    case MapMark::Checkpoints:
      return 0;
    case MapMark::TimedRun:
      return 1;
    case MapMark::PickDrop:
      return 2;
    case MapMark::Chase:
      return 3;
    case MapMark::Stop:
      return 4;
    case MapMark::Checkpoint:
      return 5;
    case MapMark::FleeingCar:
      return 6;
  }
  return 0;
}

Color Minimap::MarkColor(MapMark m) {
  switch (m) {
    case MapMark::Checkpoints:
      return JobColor(JobKind::Checkpoints);
    case MapMark::TimedRun:
      return JobColor(JobKind::TimedCheckpoints);
    case MapMark::PickDrop:
      return JobColor(JobKind::PickDrop);
    case MapMark::Chase:
      return JobColor(JobKind::Chase);
    case MapMark::Stop:
      return Color::rgb8(255, 200, 40);
    case MapMark::Checkpoint:
      return Color::rgb8(60, 220, 255);
    case MapMark::FleeingCar:
      return Color::rgb8(255, 70, 200);
  }
  return Color::white();
}

const char* Minimap::MarkLabel(MapMark m) {
  switch (m) {
    case MapMark::Checkpoints:
      return "Checkpoint run";
    case MapMark::TimedRun:
      return "Timed run";
    case MapMark::PickDrop:
      return "Pick N Drop";
    case MapMark::Chase:
      return "Car chase";
    case MapMark::Stop:
      return "Pick-up / drop-off";
    case MapMark::Checkpoint:
      return "Next checkpoint";
    case MapMark::FleeingCar:
      return "Fleeing car";
  }
  return "";
}

const std::vector<MapMark>& Minimap::AllMarks() {
  static const std::vector<MapMark> all = {
      MapMark::Checkpoints, MapMark::TimedRun,   MapMark::PickDrop,  MapMark::Chase,
      MapMark::Stop,        MapMark::Checkpoint, MapMark::FleeingCar};
  return all;
}

void Minimap::OpenFullMap() {
  if (fullMap) fullMap->SetActive(true);
}

void Minimap::CloseFullMap() {
  if (fullMap) fullMap->SetActive(false);
}

void Minimap::ToggleFullMap() {
  if (fullMap && fullMap->activeSelf())
    CloseFullMap();
  else
    OpenFullMap();
}

void Minimap::ToggleNorthUp() {
  northUp = !northUp;
  // Stored at once because LateUpdate reads the setting back every frame; changing only the field
  // would be undone by the old stored value.
  prefs().SetInt(kNorthUpKey, northUp ? 1 : 0);
}

void Minimap::Update() {
  if (input().GetKeyDown("M")) ToggleFullMap();
  if (input().GetKeyDown("N")) ToggleNorthUp();
}

void Minimap::Collect() {
  // What to mark is looked for twice a second; where it is, every frame.
  const float now = time().time();
  // The second test catches a clock that has gone back, which would otherwise hold up the search
  // until it passed the old time again.
  if (now - collectedAt_ >= 0.5f || now < collectedAt_) {
    collectedAt_ = now;
    Find();
  }
  marks_.clear();
  // A tracked object may have gone or been switched off since the last Find, so each is tested
  // again here.
  for (const auto& [kind, obj] : tracked_)
    if (obj && obj->activeInHierarchy()) marks_.push_back({kind, obj->transform().position()});
}

// The order of the searches is also the order of priority: Lay fills its pool from the front, so
// when markers run short the fleeing car, added last, is the first to be left out.
void Minimap::Find() {
  tracked_.clear();
  auto add = [this](MapMark kind, GameObject& g) {
    tracked_.emplace_back(kind, Ref<GameObject>(g));
  };
  for (auto* s : engine().FindObjectsOfType<game::TimeLessCheckpointsLevel>())
    add(MapMark::Checkpoints, s->gameObject());
  for (auto* s : engine().FindObjectsOfType<game::TimedCheckpointLevel>())
    add(MapMark::TimedRun, s->gameObject());
  for (auto* s : engine().FindObjectsOfType<game::StartPickDropLevel>())
    add(MapMark::PickDrop, s->gameObject());
  for (auto* s : engine().FindObjectsOfType<game::StartCarChaseLevel>())
    add(MapMark::Chase, s->gameObject());
  for (GameObject* g : FindGameObjectsWithTag(game::tag::kMapPoint)) add(MapMark::Stop, *g);
  if (GameObject* gate = FindWithTag(game::tag::kCarArrowTarget)) add(MapMark::Checkpoint, *gate);
  if (auto* fleeing = engine().FindObjectOfType<game::CollisionScript>())
    add(MapMark::FleeingCar, fleeing->gameObject());
}

void Minimap::Plan(const Vector3& car) {
  // The way to what the player drives to now: the checkpoint, a pick-and-drop stop, or
  // the fleeing car.
  const GameObject* goal = FindWithTag(game::tag::kCarArrowTarget);
  if (!goal) goal = game::FreeDriveJobs::WaitingBay(engine());
  if (!goal)
    if (auto* fleeing = engine().FindObjectOfType<game::CollisionScript>())
      goal = &fleeing->gameObject();
  if (!goal) {
    way_.clear();
    hasGoal_ = false;
    return;
  }
  const Vector3 to = goal->transform().position();
  const float now = time().time();
  // Keeps the route while the goal is within 1 m of where it was planned to and the plan is under
  // half a second old. wayTo_ changes only with a new plan, so small moves of the goal add up
  // instead of being missed.
  if (hasGoal_ && Flat(to - wayTo_).magnitude() < 1 && now - plannedAt_ < 0.5f) return;
  way_ = CityRoads().Route(car, to);
  // The exact ends are added so that the dots start at the car and lead right up to the goal,
  // whatever points Route returns between them.
  way_.insert(way_.begin(), car);
  way_.push_back(to);
  wayTo_ = to;
  hasGoal_ = true;
  plannedAt_ = now;
}

void Minimap::Lay(View& view, const Vector3& car, float heading, float turn) {
  if (!view.map) return;
  RectTransform& map = *view.map;
  const float side = 2 * kCityMapHalf * view.scale;
  map.sizeDelta = {side, side};
  // With the anchors at the parent's centre, a pivot on the car's spot keeps the car in the middle
  // and makes the map turn about it.
  map.pivot = view.followsCar ? CityMapUv(car) : Vector2{0.5f, 0.5f};
  map.anchorMin = map.anchorMax = {0.5f, 0.5f};
  map.anchoredPosition = {0, 0};
  map.transform().setLocalRotation(Quaternion::Euler(0, 0, turn));
  const Quaternion upright = Quaternion::Euler(0, 0, -turn);

  if (view.car) {
    // The arrow is a child of the turned map, so the two rotations add up: at heading 90 a turning
    // map has +90 and the arrow -90, and the arrow points straight up.
    Place(*view.car, CityMapUv(car));
    // The arrow turns clockwise with the heading, in the map's frame.
    view.car->transform().setLocalRotation(Quaternion::Euler(0, 0, -heading));
  }
  size_t i = 0;
  for (const Mark& m : marks_) {
    if (i >= view.marks.size()) break;
    Image& img = *view.marks[i++];
    img.sprite = shapes.empty() ? nullptr : shapes[MarkShape(m.kind) % shapes.size()];
    img.color = MarkColor(m.kind);
    Place(*img.gameObject().GetComponent<RectTransform>(), CityMapUv(m.position));
    img.transform().setLocalRotation(upright);
    img.gameObject().SetActive(true);
  }
  // Markers left over from a frame with more marks are switched off, or they would stay at their
  // old places.
  for (; i < view.marks.size(); ++i) view.marks[i]->gameObject().SetActive(false);

  // Dots every dotStep metres along the way.
  size_t d = 0;
  float carry = view.dotStep;
  for (size_t k = 0; k + 1 < way_.size() && d < view.dots.size(); ++k) {
    const Vector3 a = way_[k], b = way_[k + 1];
    const float leg = Flat(b - a).magnitude();
    float s = carry;
    for (; s < leg && d < view.dots.size(); s += view.dotStep) {
      Image& dotImg = *view.dots[d++];
      dotImg.sprite = dot;
      Place(*dotImg.gameObject().GetComponent<RectTransform>(),
            CityMapUv(Vector3::Lerp(a, b, s / leg)));
      dotImg.gameObject().SetActive(true);
    }
    // Carries the rest of the step over the corner to keep the spacing even. With a step of 10 and
    // a leg of 25, dots fall at 10 and 20, s stops at 30, and the next leg's first dot comes 5 m
    // in.
    carry = s - leg;
  }
  for (; d < view.dots.size(); ++d) view.dots[d]->gameObject().SetActive(false);
}

void Minimap::LateUpdate() {
  const game::GameplayController* controller = game::GameplayController::Instance.get();
  const GameObject* car = controller ? controller->selectedCar.get() : nullptr;
  if (!car) return;
  northUp = prefs().GetInt(kNorthUpKey, northUp ? 1 : 0) == 1;
  const Vector3 pos = car->transform().position();
  const float heading = HeadingOf(car->transform().forward());
  Collect();
  Plan(pos);
  // Turning the corner map by the heading (counter-clockwise) brings the car's way up.
  turn_ = northUp ? 0.0f : heading;
  Lay(corner, pos, heading, turn_);
  if (fullMap && fullMap->activeInHierarchy()) Lay(full, pos, heading, 0);
}

}  // namespace kb::content
