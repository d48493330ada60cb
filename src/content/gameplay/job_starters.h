#pragma once
// The free map's job starters as one set: while any job runs, every other starter is
// hidden, and each job's end shows them all again.

#include "platform/scene/scene.h"

namespace kb::content {

/// Links every job starter under `freeRoot` (the checkpoint runs, pick-and-drop, the
/// chase) with the others, and every job's end (the last gate of each run, the drop-off,
/// the fleeing car's catch) with all of them. Call it once every job is built.
void LinkJobStarters(Transform& freeRoot);

}  // namespace kb::content
