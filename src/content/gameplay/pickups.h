#pragma once
// The free map's coin pickups, speed traps and fail zones and the career levels' fail zones,
// placed from the level table with simple generated art, and the speed traps' message line
// on the driving screen.

#include "content/gameplay/hud.h"
#include "content/world/level_table.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Builds under `freeRoot`: "Coins" (one "Coin" per coin position, a CollectCoin on a
/// trigger), "SpeedTraps" (a gantry per trap, a SpeedCheck on a trigger across the road)
/// and "FailZones" (a marked area per zone, a LevelfailonCollision on a trigger box), and
/// under `hud.canvas` the hidden "SpeedTrapMessage" every trap writes to. A career level's
/// fail zones go under its own object ("LevelN" under `careerRoot`) as "FailZones", each with
/// a wider "WarningRing" whose relay raises the "HazardWarning" line once when the car's
/// body first leaves the road towards the zone.
void BuildPickupsAndHazards(Engine& e, const LevelTable& table, GameplayHud& hud,
                            Transform& freeRoot, Transform& careerRoot);

}  // namespace kb::content
