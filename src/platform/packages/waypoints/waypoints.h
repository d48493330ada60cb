#pragma once
// The route follower: a mover that drives its object along a route and can be stopped
// for good.

#include "platform/packages/waypoints/waypoint_mover.h"
#include "platform/packages/waypoints/waypoint_path.h"
