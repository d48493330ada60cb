// Compiles: content sees content, game and platform (the check that the others fail for
// their includes and not for some other reason).
#include "content/world/pose.h"
#include "game/core/GameConstants.h"
#include "platform/scene/engine.h"
