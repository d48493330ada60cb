#pragma once
// A car chase: its starter, the fleeing car on its route, the intro camera that watches it,
// and the "caught" message on the driving screen. The free map offers one at its starter in
// the job hub's car park; a career chase level starts its own once the objective is read.

#include <string>

#include "platform/scene/scene.h"

namespace kb::game {
class Timer;
}

namespace kb::content {

class Assets;
struct GameplayHud;
struct LevelTable;
struct ChaseJob;

/// What BuildChase made.
struct ChaseSet {
  /// The whole set; catching the car removes it.
  GameObject* set = nullptr;
  /// The object with the chase's StartCarChaseLevel.
  GameObject* starter = nullptr;
  /// The "caught" message (hidden).
  GameObject* reward = nullptr;
};

/// Builds one chase as a set named `name` under `parent`: "Starter", its intro camera
/// "ChaseAnim" (its "Camera" and a collider-less "CarStandIn" of the car to watch) and the
/// fleeing car "ChaseCar" (both inactive). `offered`: the starter is a
/// trigger at `job.starter` that offers the chase through the HUD's job panel and never
/// starts it by itself. Otherwise it has no trigger, stands at `job.playerPosition`, and
/// starts the chase half a second after it is first active (a career chase level activates
/// it when the objective is confirmed). `timer` and `drivingCamera` are the scene's own.
ChaseSet BuildChase(Engine& e, Assets& assets, const ChaseJob& job, GameplayHud& hud,
                    Transform& parent, game::Timer& timer, GameObject& drivingCamera, bool offered,
                    const std::string& name);

/// Builds the chase under `freeRoot` as one set, "CarChaseStarter": the starter (offered
/// through the HUD's job panel; it never starts the chase by itself, so free drive begins
/// with the car free to drive), the intro "ChaseAnim" and the fleeing car
/// "ChaseCar" (both inactive). Catching the car ends the job and removes the whole set.
/// `timer` and `drivingCamera` are the scene's own (the countdown and the camera tagged
/// "MainCamera"). The starters it hides and shows again are linked by LinkJobStarters.
void BuildCarChase(Engine& e, Assets& assets, const LevelTable& table, GameplayHud& hud,
                   Transform& freeRoot, game::Timer& timer, GameObject& drivingCamera);

}  // namespace kb::content
