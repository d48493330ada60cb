#pragma once
// The driving package: the car controller, its tuning, the one driver input every source
// fills, the package-wide steering settings and the on-screen controls' state.

#include "platform/packages/vehicle/car_controller.h"
#include "platform/packages/vehicle/car_settings.h"
#include "platform/packages/vehicle/driver_input.h"
#include "platform/packages/vehicle/gearbox.h"
#include "platform/packages/vehicle/on_screen_controls.h"
#include "platform/packages/vehicle/player_input.h"
#include "platform/packages/vehicle/steering_settings.h"
#include "platform/packages/vehicle/torque_curve.h"
