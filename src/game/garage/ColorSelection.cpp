/*
 * Mixes the three sliders into one colour, sets it on the paint materials of bodies tagged
 * VehicleBody and stores it under the keys ApplyVehicleColor reads. Sharing kBodyMaterial keeps
 * both classes agreed on which materials are paint.
 */
#include "game/garage/ColorSelection.h"

#include "game/core/tags.h"
#include "game/garage/ApplyVehicleColor.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace kb::game {

void ColorSelection::redColorChanged() {
  Paint();
}
void ColorSelection::greenColorChanged() {
  Paint();
}
void ColorSelection::blueColorChanged() {
  Paint();
}

void ColorSelection::Paint() {
  const float r = redSlider->value(), g = greenSlider->value(), b = blueSlider->value();
  for (GameObject* body : FindGameObjectsWithTag(tag::kVehicleBody)) {
    Ref<MeshRenderer> renderer = body->Require<MeshRenderer>();
    if (!renderer) continue;
    for (auto& m : renderer->materials()) {
      if (m->name().find(ApplyVehicleColor::kBodyMaterial) == std::string::npos) continue;
      m->setColor({r, g, b, m->color().a});
      // Reached only when a paint material was found; otherwise the colour stored earlier stays.
      prefs().SetFloat("RedColor", r);
      prefs().SetFloat("GreenColor", g);
      prefs().SetFloat("BlueColor", b);
    }
  }
}

}  // namespace kb::game
