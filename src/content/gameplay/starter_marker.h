#pragma once
// What marks a job starter on the free map, the same for every starter of a kind: a ring
// on the ground round its trigger, a column of light over it seen from blocks away by day
// and by night, and the job's icon above the ring, turned to face the camera. The kinds'
// colours and shapes are the ones the map shows too.

#include "platform/math/math.h"
#include "platform/scene/scene.h"

namespace kb::content {

enum class JobKind { Checkpoints, TimedCheckpoints, PickDrop, Chase };

/// The kind's colour on the map and over its starter.
Color JobColor(JobKind kind);
/// The kind's name for players ("Checkpoints", "Timed run", "Pick N Drop", "Car chase").
const char* JobTitle(JobKind kind);

/// Adds the marker of a `kind` starter under `zone` (the trigger), `radius` metres round.
void AddStarterMarker(Engine& e, GameObject& zone, JobKind kind, float radius);

}  // namespace kb::content
