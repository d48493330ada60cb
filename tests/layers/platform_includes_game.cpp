// Must not compile: the platform layer cannot see the game layer.
#include "game/core/GameConstants.h"
