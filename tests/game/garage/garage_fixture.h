#pragma once
// The garage's test world: the menu world with physics (the showroom car has a body), a
// lock or two on plain objects, and a car body with paint, glass and a wheel.

#include <memory>
#include <string>

#include "game/menus/menus_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace kb::game::test {

struct GarageWorld {
  GarageWorld() {
    w.engine.services().physics = &physics;
    w.engine.AddModule(&physics);
  }
  Prefs& prefs() { return *w.prefs; }
  Engine& engine() { return w.engine; }
  void Step(int frames = 1) { w.Step(frames); }

  /// A painted part tagged "VehicleBody": slot 0 paint "PlayerCarBody", slot 1 "CarGlass".
  MeshRenderer& Body(const std::string& name, const Color& paint = {0.8f, 0.1f, 0.1f, 0.6f}) {
    auto& go = w.engine.CreateObject(name);
    go.setTag("VehicleBody");
    auto body = std::make_shared<Material>("Standard", "PlayerCarBody");
    body->setColor(paint);
    auto glass = std::make_shared<Material>("Standard", "CarGlass");
    glass->setColor({0.1f, 0.1f, 0.2f, 1});
    auto& r = go.AddComponent<MeshRenderer>();
    r.setSharedMaterials({body, glass});
    return r;
  }
  GameObject& Plain(const std::string& name, bool active = true) {
    auto& go = w.engine.CreateObject(name);
    go.SetActive(active);
    return go;
  }

  Physics physics;  // outlives the world's objects
  kb::test::MenuWorld w;
};

}  // namespace kb::game::test
