#pragma once
// The traffic cars' looks: a hatchback, a saloon and a van, shaped by the same generator
// as the player's car, each in a few paints, as small meshes on three shared materials
// (paint, trim and tyres in the vertex colours; glass; lamps) so that the whole traffic is
// drawn in a handful of batched draws. The lamps glow at night.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace kb::content {

enum class TrafficKind { Hatchback, Saloon, Van };

struct TrafficModel {
  TrafficKind kind = TrafficKind::Hatchback;
  Color paint;
  /// Drawn with the paint material: the painted shell, the dark trim (bumpers, sills,
  /// grille) and one wheel (tyre and hub), each small enough to be batched.
  std::shared_ptr<Mesh> body, trim, wheel;
  std::shared_ptr<Mesh> glass, lamps;
  /// Wheel centres in the car's space (the root stands on the road), left/right, front/rear.
  std::vector<Vector3> wheels;
  /// Outer size of the car, metres (x across, y up, z along).
  Vector3 size;
};

struct TrafficModels {
  /// Builds every kind in every paint (a fraction of a millisecond each).
  TrafficModels();
  std::vector<TrafficModel> models;
  std::shared_ptr<Material> body, glass, lamps;
  /// Lamps glow at night and are dull by day.
  void SetLampsLit(bool night);
  static constexpr int kKinds = 3;
};

const char* TrafficKindName(TrafficKind k);

}  // namespace kb::content
