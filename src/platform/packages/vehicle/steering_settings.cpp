/*
 * Storage for the two shared flags; both start in the button scheme.
 */
#include "platform/packages/vehicle/steering_settings.h"

namespace kb {

bool SteeringSettings::tiltSteering = false;
bool SteeringSettings::wheelSteering = false;

}  // namespace kb
