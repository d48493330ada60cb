#pragma once
// What a car in the driving scene takes from the garage: the stored paint colour (the car
// repaints itself when it starts) and the stored rim of the chosen vehicle.

#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Adds the painter to `playerCar` and puts the stored rim on its wheel material
/// ("PlayerCarWheel"). Call once, on the driving scene's car, while the scene is built.
void ApplyGarageChoices(GameObject& playerCar);

/// Keeps a wheel material's rim from glowing at full strength once the rim screen has put
/// its design in the emission map too (it then reads as softly lit metal).
void SoftenRimGlow(Material& wheel);

}  // namespace kb::content
