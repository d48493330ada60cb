#pragma once
// The cars' generated shapes, in the car's own space (X right, Y up, Z forward; the car's
// root sits 0.13 m above the road at rest, wheel centres at y = 0.2).

#include <memory>

#include "platform/render/mesh.h"

namespace kb::content {

/// Sub-meshes of the body shell, in this order.
enum CarShellSlot {
  kShellPaint,
  kShellTrim,
  kShellGlass,
  kShellHeadlight,
  kShellTaillight,
  kShellSlots
};

/// The player's saloon (PlayerSaloonShape), 4.35 m long and 1.8 m wide, with wheel
/// arches over wheels at z = +-1.3, bumpers, lamps, mirrors and see-through windows.
std::shared_ptr<Mesh> MakeCarShell();
/// The two door mirrors of the player's saloon, for a bright metal material: the housing
/// and stalk darkened in the vertex colours, the glass left bright (one sub-mesh).
std::shared_ptr<Mesh> MakeCarMirrors();
/// Seats, rear bench, dashboard and roof lining (one sub-mesh).
std::shared_ptr<Mesh> MakeCarInterior();
/// A wheel of radius 0.33 and width 0.22 lying along X: sub-mesh 0 the tread, 1 the two
/// faces with the rim picture.
std::shared_ptr<Mesh> MakeWheelMesh();
/// The cabin's steering wheel: a rim of radius 0.18 about its local Y axis, three
/// spokes and a hub (one sub-mesh).
std::shared_ptr<Mesh> MakeSteeringWheelMesh();
/// A double chevron about 1.2 m long pointing along +Z, 0.26 m tall (one sub-mesh).
std::shared_ptr<Mesh> MakeArrowMesh();
/// The patch of road the headlights light, from the front bumper 14 m out, widening (one
/// sub-mesh, uv: u across, v away from the car), just above the road.
std::shared_ptr<Mesh> MakeBeamMesh();
/// A light bar's base (1.1 m wide) and one lens block (0.46 m wide).
std::shared_ptr<Mesh> MakeBeaconBaseMesh();
std::shared_ptr<Mesh> MakeBeaconLensMesh();

}  // namespace kb::content
