#pragma once
// A driving world for content tests: an engine with physics and a headless renderer, and
// a copy of the city environment.

#include <memory>

#include "content/world/city_art.h"
#include "content/world/environment.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace kb::test {

struct CityWorld {
  static constexpr float kFrame = 1 / 60.f;

  Physics physics;
  Renderer renderer;
  Engine engine;
  std::shared_ptr<content::CityArt> art = std::make_shared<content::CityArt>();
  GameObject* environment = nullptr;

  explicit CityWorld(bool withEnvironment = true) {
    engine.services().physics = &physics;
    engine.services().renderer = &renderer;
    engine.AddModule(&physics);
    engine.AddModule(&renderer);
    if (withEnvironment) environment = &engine.Instantiate(content::EnvironmentTemplate(art));
  }
  ~CityWorld() { engine.Shutdown(); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  /// Runs frames until `done` holds or `limit` seconds pass.
  template <class F>
  void RunUntil(F done, float limit) {
    for (float t = 0; t < limit && !done(); t += kFrame) Frame();
  }
  /// Height of the first solid thing straight below (x, z), or -INFINITY.
  float GroundAt(float x, float z, float from = 20.0f) {
    RaycastHit hit;
    if (!physics.Raycast({x, from, z}, Vector3::down(), hit, from + 5)) return -INFINITY;
    return hit.point.y;
  }
};

}  // namespace kb::test
