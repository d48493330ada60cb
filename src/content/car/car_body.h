#pragma once
// What the player's car and the fleeing car share: the shell, the cabin and the wheel
// models, built under a car's root (inside content/car only).

#include <memory>

#include "content/car/car_art.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"

namespace kb::content::detail {

/// The meshes of one car shape, made once per template and shared by its copies.
struct CarMeshes {
  std::shared_ptr<Mesh> shell, interior, wheel, steeringWheel, arrow, beaconBase, beaconLens, beam,
      mirrors;
  CarMeshes();
};

/// Wheel positions in the car's space: left/right, front/rear.
inline constexpr float kWheelX = 0.78f, kWheelZ = 1.3f, kWheelMountY = 0.3f, kWheelRadius = 0.33f;

/// "Body": the shell's renderer (paint in slot 0), one box collider round the body, the
/// headlights' "HeadlightBeam" on the road ahead and the door "Mirrors" (on the layer the
/// cabin view leaves out).
GameObject& AddBody(Engine& e, Transform& root, const CarMeshes& m, const CarArt& art,
                    std::shared_ptr<Material> paint);
/// "Cabin": seats and dashboard, the glasshouse's collider and the "SteeringWheel".
GameObject& AddCabin(Engine& e, Transform& root, const CarMeshes& m, const CarArt& art);
/// A wheel's visible model under `parent` at `local`, drawn with the tread and `rim`.
GameObject& AddWheelModel(Engine& e, Transform& parent, const Vector3& local, const CarMeshes& m,
                          const CarArt& art, std::shared_ptr<Material> rim);

}  // namespace kb::content::detail
