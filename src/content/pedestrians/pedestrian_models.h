#pragma once
// The pedestrians' looks: simple figures (legs, body, arms, head and hair) in a few
// outfits, each outfit as a standing pose and a walk cycle of poses whose legs and arms
// swing, so that a walking figure is one small mesh swapped as it steps. Colours are in
// the vertex colours: the figures share the traffic's paint material and are drawn in the
// traffic's batched draws.

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace kb::content {

struct PedestrianOutfit {
  Color shirt, trousers, skin, hair;
};

struct PedestrianModels {
  /// Poses in one step cycle (left foot forward and back again).
  static constexpr int kPoses = 12;
  /// Metres walked in one cycle.
  static constexpr float kStride = 1.4f;
  /// Height of a figure, metres.
  static constexpr float kHeight = 1.74f;

  /// Builds every outfit in every pose.
  PedestrianModels();

  struct Figure {
    PedestrianOutfit outfit;
    std::shared_ptr<Mesh> standing;
    std::vector<std::shared_ptr<Mesh>> walking;  // kPoses, phase 0 first
  };
  std::vector<Figure> figures;

  /// The pose at `phase` (cycles, any value) of a walking figure.
  const std::shared_ptr<Mesh>& Pose(int figure, float phase) const;
};

/// The figures, built once for the run.
std::shared_ptr<const PedestrianModels> CityPedestrianModels();

}  // namespace kb::content
