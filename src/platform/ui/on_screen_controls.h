#pragma once
// Former name of the on-screen driving widgets, kept for code not yet moved to
// DrivingControls. The driving package's OnScreenControls (their state) is another class;
// do not include this header beside it.

#include "platform/ui/driving_controls.h"

namespace kb {
using OnScreenControls = DrivingControls;
}  // namespace kb
