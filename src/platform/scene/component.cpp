/*
 * Forwards a component's lookups and enable changes to its owning object and engine; the lookups
 * need an owner to be set.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  // Without an owner there is no engine to send callbacks, so only the flag is stored.
  if (!owner_) {
    enabled_ = on;
    return;
  }
  owner_->engine().setEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace kb
