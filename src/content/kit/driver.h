#pragma once
// The driver seen from the cabin view: two arms of boxes (upper arm, forearm, hand with a
// finger block) on an animator, whose `hands` put them on the cabin's steering wheel. The
// grip points sit on the wheel's rim as children of the wheel, so they turn with it.

#include <memory>

#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Adds "Driver" under `car`'s "Cabin" (or under `car` itself when it has no cabin) and
/// returns it. The wheel is "Cabin/SteeringWheel"; the grip points go on it (on the driver
/// when there is no wheel). `hands` finds the wheel's angle on `car`'s
/// SteeringWheelRotation, which the scene adds.
/// The sleeves and skin are drawn with `sleeve` and `skin` when given, else with materials
/// of the driver's own.
GameObject& AddDriver(Engine& engine, GameObject& car, std::shared_ptr<Material> sleeve = nullptr,
                      std::shared_ptr<Material> skin = nullptr);

}  // namespace kb::content
