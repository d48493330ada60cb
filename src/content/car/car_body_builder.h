#pragma once
// Generates a car's body from its shape: a lofted shell with bevelled shoulders and sills,
// wheel arches cut round the wheels, a sloping bonnet and boot, bumpers that wrap the
// corners, a glasshouse with pillars, roof and windows, head and tail lamps, a grille,
// mirrors, door lines and handles. Each part goes to its own target: a builder, a slot in
// it and a vertex colour, so that the player's car can give each part a material and a
// traffic car can fold the paint and the trim into one vertex-coloured mesh.

#include "content/car/car_shape.h"
#include "content/world/mesh_builder.h"

namespace kb::content {

/// The body's parts. The door mirrors go apart (a dark housing on its stalk, the glass),
/// so that a view from the driver's seat can leave them out.
enum class CarPart { Paint, Trim, Glass, Headlamp, Taillamp, Mirror, MirrorGlass, Count };

struct CarBodyTargets {
  struct Target {
    MeshBuilder* mesh = nullptr;  ///< none: the part is left out
    int slot = 0;
    Color color = Color::white();
  };
  Target part[static_cast<int>(CarPart::Count)];
  Target& operator[](CarPart p) { return part[static_cast<int>(p)]; }
};

/// Adds the body of `shape` to the targets, moved down by `rideHeight` (the height of the
/// car's root above the road; 0 for a car whose root stands on the road).
void BuildCarBody(const CarShape& shape, CarBodyTargets& targets, float rideHeight = 0);

}  // namespace kb::content
