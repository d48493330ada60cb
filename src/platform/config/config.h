#pragma once
// The game's settings file (links, identifiers, advert tuning).

#include "platform/config/game_settings.h"
