#pragma once
// The free map's car chase: its starter in the job hub's car park, the fleeing car on its
// route, the intro camera that watches it, and the "caught" message on the driving screen.

#include "platform/scene/scene.h"

namespace kb::game {
class Timer;
}

namespace kb::content {

class Assets;
struct GameplayHud;
struct LevelTable;

/// Builds the chase under `freeRoot` as one set, "CarChaseStarter": the starter (offered
/// through the HUD's job panel; it never starts the chase by itself, so free drive begins
/// with the car free to drive), the intro camera "ChaseAnim" and the fleeing car
/// "ChaseCar" (both inactive). Catching the car ends the job and removes the whole set.
/// `timer` and `drivingCamera` are the scene's own (the countdown and the camera tagged
/// "MainCamera"). The starters it hides and shows again are linked by LinkJobStarters.
void BuildCarChase(Engine& e, Assets& assets, const LevelTable& table, GameplayHud& hud,
                   Transform& freeRoot, game::Timer& timer, GameObject& drivingCamera);

}  // namespace kb::content
