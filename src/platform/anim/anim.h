#pragma once
// Animation for the game: the animator (bool-driven poses and the hands' IK pass) and
// keyframed clips for cutscenes.

#include "platform/anim/anim_system.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/avatar_ik.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/two_bone_ik.h"
