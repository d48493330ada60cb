#pragma once
// Skid marks and tyre smoke for the player's car: two objects of their own at the world
// origin, "TyreMarks" and "TyreSmoke", each drawing all its pieces as one mesh.

#include "platform/scene/scene.h"

namespace kb::content {

/// Adds both for `car` (the root with the CarController). They remove themselves when the
/// car is gone.
void AddTyreMarks(Engine& e, GameObject& car);

}  // namespace kb::content
