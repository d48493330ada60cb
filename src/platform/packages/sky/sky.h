#pragma once
// The sky and time-of-day package: what game code includes.

#include "platform/packages/sky/sky_state.h"
#include "platform/packages/sky/sky_system.h"
