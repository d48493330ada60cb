#include "content/car/tyre_marks.h"

#include <cmath>
#include <memory>

#include "game/vehicle/TyreMarks.h"
#include "game/vehicle/TyreSmoke.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render.h"

namespace kb::content {

namespace {

/// A soft round puff: white, its alpha falling from the centre to nothing at the rim.
std::shared_ptr<Texture2D> PuffTexture() {
  constexpr int kSize = 32;
  auto t = std::make_shared<Texture2D>(kSize, kSize, Color::clear());
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = Mathf::Clamp01(1 - r);
      t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  t->Apply();
  return t;
}

std::shared_ptr<Material> SeeThrough(const char* name) {
  auto m = std::make_shared<Material>("Unlit", name);
  m->setColor(Color::white());  // the pieces' own colours tint it
  m->setTransparent(true);
  m->setCullMode(CullMode::Off);
  return m;
}

GameObject& Layer(Engine& e, const char* name, std::shared_ptr<Material> material) {
  GameObject& go = e.CreateObject(name);
  go.AddComponent<MeshFilter>(std::make_shared<Mesh>(name));
  MeshRenderer& r = go.AddComponent<MeshRenderer>(std::move(material));
  r.castShadows = false;
  return go;
}

}  // namespace

void AddTyreMarks(Engine& e, GameObject& car) {
  Ref<CarController> controller(car.GetComponent<CarController>());
  auto marks = SeeThrough("TyreMarks");
  marks->setRenderQueue(2500);  // on the road: before the smoke and everything else see-through
  Layer(e, "TyreMarks", marks).AddComponent<game::TyreMarks>().car = controller;
  auto smoke = SeeThrough("TyreSmoke");
  smoke->setMainTexture(PuffTexture());
  Layer(e, "TyreSmoke", smoke).AddComponent<game::TyreSmoke>().car = controller;
}

}  // namespace kb::content
