#pragma once
// The traffic cars' looks: a hatchback, a saloon and a van, each in a few paints, as small
// meshes on three shared materials (paint in the vertex colours, glass, lamps) so that the
// whole traffic is drawn in a handful of batched draws. The lamps glow at night.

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
  std::shared_ptr<Mesh> body, glass, lamps;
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
