#pragma once
// The kit car's meshes and materials, made once per template and shared by its copies.

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace kb::content {

struct KitArt {
  KitArt();

  std::shared_ptr<Mesh> shell, wheel, lens, interior, steeringWheel;
  /// A gauge's dial (a disc facing -Z), a needle (a bar along +Z from its pivot) and the
  /// binnacle the two dials sit in.
  std::shared_ptr<Mesh> dial, needle, binnacle;
  /// The shell's slots: paint, trim, glass, headlight, taillight.
  std::vector<std::shared_ptr<Material>> shellMats;
  /// Tread and rim.
  std::vector<std::shared_ptr<Material>> wheelMats;
  std::shared_ptr<Material> interiorMat, dialMat, needleMat;
  /// Rear-light lenses: added onto the car's taillights, brighter as the tint's alpha
  /// rises (0.5 driving, 1 braking).
  std::shared_ptr<Material> backLight;
  /// Skid marks: dark rubber blended over the road at its alpha.
  std::shared_ptr<Material> skid;
  AudioMixerPtr mixer;
};

}  // namespace kb::content
