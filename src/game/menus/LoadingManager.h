#pragma once
// The one loading screen of the game. Every change of scene goes through it: it shows
// the screen with a bar and a percentage, loads the next scene in the background and
// stays on screen until the arriving scene calls HideLoading. It lives for the whole run.

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class LoadingManager : public Behaviour {
  KB_BEHAVIOUR(LoadingManager)

 public:
  /// The one surviving manager.
  inline static Ref<LoadingManager> Instance;

  /// The loading screen, carried along with the manager across scene changes.
  Ref<GameObject> loadingScreen;
  /// Filled from 0 to 1 with the load progress.
  Ref<Image> progressBar;
  /// The progress as a whole percentage followed by "%".
  Ref<Text> progressText;
  /// Name of the scene being loaded.
  std::string SceneToLoad;
  /// Build index of the scene being loaded (by-number loads).
  int sceneToLoad = 0;

  void Awake() override;

  /// Shows the loading screen and loads the named scene in the background.
  void LoadScene(const std::string& SceneName);
  /// The same by the scene's build index.
  void LoadScene(int SceneNumber);
  /// Hides the loading screen and stops the loading routine.
  void HideLoading();

  /// Progress 0..1 as the screen shows it: the whole percentage, truncated, then "%".
  static std::string PercentText(float progress);

 private:
  Routine Loading(bool byNumber);
};

}  // namespace kb::game
