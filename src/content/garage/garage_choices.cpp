/*
 * Carries the garage's stored choices onto the driving scene's car. Paint is left to a component
 * added here, while the rim is looked up by vehicle, drawn and put on the wheel materials found by
 * name.
 */
#include "content/garage/garage_choices.h"

#include <string>

#include "content/garage/garage_rims.h"
#include "game/core/GameConstants.h"
#include "game/garage/ApplyVehicleColor.h"
#include "game/garage/WheelSelection.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/runtime/log.h"

namespace kb::content {

namespace {
constexpr const char* kWheelMaterial = "PlayerCarWheel";
}

void SoftenRimGlow(Material& wheel) {
  if (!wheel.IsSet("_EmissionColor")) wheel.SetColor("_EmissionColor", {0.3f, 0.3f, 0.3f, 1});
}

void ApplyGarageChoices(GameObject& playerCar) {
  // A car that already has the painter doesn't get a second one.
  if (!playerCar.GetComponent<game::ApplyVehicleColor>())
    playerCar.AddComponent<game::ApplyVehicleColor>();

  Prefs* prefs = playerCar.engine().services().prefs;
  if (!prefs) return;  // no stored settings: the car keeps the rim it has
  const int vehicle = prefs->GetInt(game::GameConstants::SelectedVehicle, 0);
  const int rim = prefs->GetInt(game::WheelSelection::WheelKey(vehicle), 0);
  // Checked here because DrawGarageRim would quietly draw rim 0 for an index such as 6.
  if (rim < 0 || rim >= kGarageRimCount) {
    log::Error("Garage: stored rim " + std::to_string(rim) + " of vehicle " +
               std::to_string(vehicle) + " is not one of the " + std::to_string(kGarageRimCount) +
               " designs; the car keeps its rim");
    return;
  }
  std::shared_ptr<Texture> design;
  for (MeshRenderer* r : playerCar.GetComponentsInChildren<MeshRenderer>(true))
    for (const auto& m : r->sharedMaterials()) {
      if (!m || m->name() != kWheelMaterial) continue;
      // Drawn at the first matching wheel and then reused, so a car without that material costs no
      // drawing.
      if (!design) design = DrawGarageRim(rim);
      // Wheels can share one material; one already showing this design is skipped.
      if (m->mainTexture() == design) continue;
      SoftenRimGlow(*m);
      game::WheelSelection::ApplyRim(*m, design);
    }
}

}  // namespace kb::content
