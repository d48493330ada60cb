/*
 * Alternates two emissive lenses on one clock, scaling the full colours that Start saved, so
 * repeated dimming never compounds.
 */
#include "content/car/beacon_flash.h"

#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/runtime/time.h"

namespace kb::content {

void BeaconFlash::Start() {
  if (first) firstColour_ = first->sharedMaterial()->GetColor("_EmissionColor");
  if (second) secondColour_ = second->sharedMaterial()->GetColor("_EmissionColor");
}

void BeaconFlash::Shine(MeshRenderer* r, const Color& full, bool on) {
  if (!r) return;
  Color c = on ? full : full * dimmed;
  c.a = 1;
  // The renderer's own copy, so that other beacons flash on their own.
  r->material()->SetColor("_EmissionColor", c);
}

void BeaconFlash::Update() {
  clock_ += time().deltaTime();
  // With period 0.2 the cycle is 0.4 s: at 0.5 s the remainder 0.1 lights the first lens, at 0.7 s
  // the second.
  const bool firstOn = period <= 0 || std::fmod(clock_, 2 * period) < period;
  Shine(first.get(), firstColour_, firstOn);
  Shine(second.get(), secondColour_, !firstOn);
}

}  // namespace kb::content
