/*
 * Adds a light to the engine's renderer on enable, and has the renderer in registeredWith_ remove
 * it on disable, on destroy and, if still set, on destruction.
 */
#include "platform/render/light.h"

#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace kb {

Light::~Light() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

Vector3 Light::direction() const {
  return transform().forward().normalized();
}

void Light::OnEnable() {
  if (Renderer* r = engine().services().renderer) r->Add(*this);
}

void Light::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void Light::OnDestroy() {
  OnDisable();
}

}  // namespace kb
