#pragma once
// The small things the city is furnished with, added into a mesh builder whose slots are
// the CityMaterial values: trees, street lamps, parked cars. Each can also leave a solid
// box in a collision mesh so that the car stops against it.

#include "content/world/mesh_builder.h"
#include "platform/physics/collision_mesh.h"

namespace kb::content {

/// A broadleaf (or, for some seeds, a conifer) of about `height` metres standing at `base`.
void AddTree(MeshBuilder& b, CollisionMesh* solid, const Vector3& base, float height,
             unsigned seed);
/// A street lamp on the pavement at `base`, its arm reaching towards `road` (a unit
/// direction). The pool of light it throws goes into `glow`.
void AddStreetLamp(MeshBuilder& b, MeshBuilder& glow, CollisionMesh* solid, const Vector3& base,
                   const Vector3& road);
/// A parked car standing at `centre` facing `headingDeg`, in `paint`. Its solid box is the
/// caller's (a box collider): size ParkedCarSize(), centre raised by half its height.
void AddParkedCar(MeshBuilder& b, const Vector3& centre, float headingDeg, const Color& paint);
Vector3 ParkedCarSize();
/// A traffic cone at `base`.
void AddCone(MeshBuilder& b, const Vector3& base);

}  // namespace kb::content
