/*
 * Creates the scene object that carries the pedestrian manager, then sets its head count, its link
 * to the traffic and whether that count follows the quality level.
 */
#include "content/pedestrians/city_pedestrians.h"

#include "content/pedestrians/PedestrianManager.h"
#include "content/pedestrians/pedestrian_density.h"
#include "content/traffic/TrafficManager.h"
#include "platform/app/application.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace kb::content {

PedestrianManager& AddCityPedestrians(Engine& e, TrafficManager& traffic) {
  auto& people = e.CreateObject("Pedestrians").AddComponent<PedestrianManager>();
  const Services& sv = e.services();
  const AppOptions* options = sv.app ? &sv.app->options() : nullptr;
  const int quality = sv.renderer ? sv.renderer->quality().GetQualityLevel() : 0;
  people.density = PedestrianDensity(options, sv.settings, quality);
  // True only when neither the command line nor the settings gave a number. The tests mirror the
  // order of choice in PedestrianDensity, so change both together.
  people.followQuality =
      !(options && options->pedestrians) && !(sv.settings && sv.settings->pedestrianDensity >= 0);
  people.traffic = Ref<TrafficManager>(traffic);
  return people;
}

}  // namespace kb::content
