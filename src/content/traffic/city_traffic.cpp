#include "content/traffic/city_traffic.h"

#include <memory>
#include <string>
#include <vector>

#include "content/traffic/TrafficManager.h"
#include "content/traffic/traffic_density.h"
#include "content/traffic/traffic_layers.h"
#include "content/world/city_plan.h"
#include "game/core/tags.h"
#include "platform/app/application.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace kb::content {

namespace {

/// Pickups, speed traps and fail zones stand in the streets for anyone; the other
/// triggers mark where a job sends the player.
bool IsJobPlace(const GameObject& go) {
  const std::string& n = go.name();
  if (n == "Coin" || n == "SpeedTrap") return false;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().name() == "FailZones") return false;
  return true;
}

/// A checkpoint gate of a chain (its arrow target is the way in).
bool IsCheckpoint(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().name().rfind("Checkpoint", 0) == 0 &&
        t->gameObject().name().find("Starter") == std::string::npos)
      return true;
  return false;
}

void Gather(Transform& root, std::vector<Ref<GameObject>>& places) {
  for (Collider* c : root.gameObject().GetComponentsInChildren<Collider>(true)) {
    GameObject& go = c->gameObject();
    // The fleeing car is not a trigger, but where it drives is the chase's way.
    if ((c->isTrigger() && IsJobPlace(go)) || go.name() == "ChaseCar") places.emplace_back(go);
  }
}

}  // namespace

TrafficManager& AddCityTraffic(Engine& e, Transform& freeRoot, Transform& careerRoot) {
  PutTriggersOnMissionsLayer(freeRoot);
  PutTriggersOnMissionsLayer(careerRoot);
  auto places = std::make_shared<std::vector<Ref<GameObject>>>();
  Gather(freeRoot, *places);
  Gather(careerRoot, *places);

  auto& traffic = e.CreateObject("Traffic").AddComponent<TrafficManager>();
  const Services& sv = e.services();
  const AppOptions* options = sv.app ? &sv.app->options() : nullptr;
  const int quality = sv.renderer ? sv.renderer->quality().GetQualityLevel() : 0;
  traffic.density = TrafficDensity(options, sv.settings, quality);
  traffic.followQuality =
      !(options && options->traffic) && !(sv.settings && sv.settings->trafficDensity >= 0);
  traffic.keepOut = [places](std::vector<Vector3>& out) {
    for (const Ref<GameObject>& p : *places)
      if (p && p->activeInHierarchy()) out.push_back(p->transform().position());
  };
  // The way to the next checkpoint, or to the fleeing car, or else to the nearest place a
  // job uses: where the player (or the autopilot) is headed.
  Engine* engine = &e;
  traffic.keepOffWays = [places, engine](std::vector<std::vector<Vector3>>& out) {
    GameObject* player = engine->FindWithTag(game::tag::kPlayer);
    if (!player) return;
    const Vector3 from = player->transform().position();
    const GameObject* nearest = nullptr;
    float best = INFINITY;
    bool headed = false;
    for (const Ref<GameObject>& p : *places) {
      if (!p || !p->activeInHierarchy()) continue;
      const Vector3 to = p->transform().position();
      if (p->name() == "ChaseCar" || IsCheckpoint(*p)) {
        out.push_back(CityRoads().Route(from, to));
        headed = true;
      }
      const float d = (to - from).magnitude();
      if (d < best) {
        best = d;
        nearest = p.get();
      }
    }
    if (!headed && nearest) out.push_back(CityRoads().Route(from, nearest->transform().position()));
  };
  return traffic;
}

}  // namespace kb::content
