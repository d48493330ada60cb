#pragma once
// The shipped city's street life for the benches, headless: the engine with physics and the
// headless renderer at Medium, a camera looking up an avenue, the traffic and (when asked)
// the pedestrians, run for 20 game seconds so that the town fills and everyone spreads out.

#include <memory>

#include "content/pedestrians/PedestrianManager.h"
#include "content/traffic/TrafficManager.h"
#include "content/world/environment.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"

namespace kb::bench {

struct CityStreet {
  struct Setup {
    int cars = 0;
    int walkers = -1;        ///< -1: no pedestrians at all, not even their manager
    bool buildings = false;  ///< the city's buildings and kerbs among the colliders
    Vector3 camera{2.5f, 2, -60};
  };

  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Renderer renderer;
  Physics physics;
  Engine engine;
  content::TrafficManager* traffic = nullptr;
  content::PedestrianManager* people = nullptr;

  explicit CityStreet(const Setup& setup) {
    log::SetQuiet(true);
    Screen::SetSize(1280, 720);
    engine.services().prefs = prefs.get();
    engine.services().renderer = &renderer;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    engine.AddModule(&renderer);
    renderer.quality().SetQualityLevel(2);
    if (setup.buildings) engine.Instantiate(content::EnvironmentTemplate());
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(setup.camera);
    cam.transform().LookAt({2.5f, 1, 100});
    cam.AddComponent<Camera>().farClipPlane = 900;
    traffic = &engine.CreateObject("Traffic").AddComponent<content::TrafficManager>();
    traffic->density = setup.cars;
    if (setup.walkers >= 0) {
      people = &engine.CreateObject("Pedestrians").AddComponent<content::PedestrianManager>();
      people->density = setup.walkers;
      people->traffic = Ref<content::TrafficManager>(*traffic);
    }
    for (int i = 0; i < 60 * 20; ++i) engine.Tick(1.0f / 60.0f);
  }
};

}  // namespace kb::bench
