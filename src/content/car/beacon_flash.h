#pragma once
// Flashes the two lenses of a roof beacon in turn while the beacon is shown.

#include "platform/math/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {
class MeshRenderer;
}

namespace kb::content {

class BeaconFlash : public Behaviour {
  KB_BEHAVIOUR(BeaconFlash)

 public:
  Ref<MeshRenderer> first, second;
  /// Seconds each lens stays bright.
  float period = 0.2f;
  /// Emission of a bright and of a dimmed lens, as a share of the lens material's own.
  float dimmed = 0.08f;

  void Start() override;
  void Update() override;

 private:
  void Shine(MeshRenderer* r, const Color& full, bool on);
  Color firstColour_, secondColour_;
  float clock_ = 0;
};

}  // namespace kb::content
