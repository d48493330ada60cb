/*
 * Gives the paint materials of bodies tagged VehicleBody the colour held in prefs, under the same
 * three keys that ColorSelection writes.
 */
#include "game/garage/ApplyVehicleColor.h"

#include "game/core/tags.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace kb::game {

void ApplyVehicleColor::Start() {
  for (GameObject* body : FindGameObjectsWithTag(tag::kVehicleBody)) {
    Ref<MeshRenderer> renderer = body->Require<MeshRenderer>();
    if (!renderer) continue;
    for (auto& m : renderer->materials()) {
      if (m->name().find(kBodyMaterial) == std::string::npos) continue;
      const float r = prefs().GetFloat("RedColor", -1.0f);
      const float g = prefs().GetFloat("GreenColor", -1.0f);
      const float b = prefs().GetFloat("BlueColor", -1.0f);
      // The sliders give 0 to 1, so a stored colour cannot look like this.
      if (r == -1.0f && g == -1.0f && b == -1.0f) continue;
      // Alpha comes from the material, since only three channels are stored.
      m->setColor({r, g, b, m->color().a});
    }
  }
}

}  // namespace kb::game
