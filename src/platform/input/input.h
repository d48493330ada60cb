#pragma once
// Input: what the player presses (InputState) and the sources that feed it besides the
// devices: input scripts, recordings and their replay. The device source lives in
// backend/sdl_input_source.h, for the window backend only.

#include "platform/input/input_event.h"
#include "platform/input/input_names.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/input/replay_source.h"
#include "platform/input/script_source.h"
#include "platform/input/touch.h"
