#include "game/core/GameConstants.h"
