#pragma once
// The driving screen: counters, the pause button, the on-screen driving controls and the
// panels the missions and the timer open (objective, pause, results, exit dialog, reward,
// blackout, job offer). Built hidden where the game expects it hidden.

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/ui.h"

namespace kb::content {

class Assets;
class HudFeedback;
class Minimap;

struct GameplayHud {
  GameObject* canvas = nullptr;
  // Counters.
  Text* coinsText = nullptr;
  GameObject* checkpointSlot = nullptr;
  Text* checkpointsText = nullptr;
  GameObject* timeSlot = nullptr;
  Text* timerText = nullptr;
  GameObject* hurryText = nullptr;
  Button* pauseButton = nullptr;
  /// The control-scheme switch, its icon and the name of the scheme in use.
  Button* controlSwitch = nullptr;
  Image* controlIcon = nullptr;
  Text* controlLabel = nullptr;
  /// The camera-view switch and the name of the view in use.
  Button* cameraButton = nullptr;
  Text* cameraLabel = nullptr;
  /// The speedometer and its reading (km/h).
  GameObject* speedometer = nullptr;
  Text* speedText = nullptr;
  /// The chime, the counter's pop and the short notices.
  HudFeedback* feedback = nullptr;
  /// The corner map and the full map ("FullMap").
  Minimap* minimap = nullptr;
  DrivingControls* controls = nullptr;
  // Panels.
  GameObject* objectivePanel = nullptr;
  Text* objectiveText = nullptr;
  Button* objectiveOk = nullptr;
  GameObject* pausePanel = nullptr;
  Button* resume = nullptr;
  Button* pauseRestart = nullptr;
  Button* pauseHome = nullptr;
  GameObject* completePanel = nullptr;
  Button* next = nullptr;
  Button* completeRestart = nullptr;
  Button* completeHome = nullptr;
  GameObject* failedPanel = nullptr;
  Button* failedRestart = nullptr;
  Button* failedHome = nullptr;
  GameObject* timeUpPanel = nullptr;
  Button* timeUpRestart = nullptr;
  Button* timeUpHome = nullptr;
  GameObject* exitDialog = nullptr;
  Button* exitYes = nullptr;
  Button* exitNo = nullptr;
  GameObject* rewardPopup = nullptr;
  GameObject* blackout = nullptr;
  GameObject* jobOffer = nullptr;
  Text* jobTitle = nullptr;
  Text* jobDescription = nullptr;
  Button* jobAccept = nullptr;
};

/// Builds "GameplayCanvas" and everything on it.
GameplayHud BuildGameplayHud(Engine& e, Assets& assets);

}  // namespace kb::content
