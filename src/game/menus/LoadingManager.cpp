#include "game/menus/LoadingManager.h"

#include <cmath>

namespace kb::game {

void LoadingManager::Awake() {
  if (Instance) {
    // A manager already survives from an earlier scene: this copy goes at once.
    engine().DestroyImmediate(&gameObject());
    return;
  }
  Instance = Ref<LoadingManager>(*this);
  DontDestroyOnLoad(gameObject());
}

void LoadingManager::LoadScene(const std::string& SceneName) {
  loadingScreen->SetActive(true);
  SceneToLoad = SceneName;
  StartCoroutine(Loading(false));
}

void LoadingManager::LoadScene(int SceneNumber) {
  loadingScreen->SetActive(true);
  sceneToLoad = SceneNumber;
  StartCoroutine(Loading(true));
}

void LoadingManager::HideLoading() {
  loadingScreen->SetActive(false);
  StopAllCoroutines();
}

std::string LoadingManager::PercentText(float progress) {
  // Truncated, with a hair of slack so that a progress such as 0.29 (stored as
  // 0.28999999...) still reads 29% and never one below what it means.
  double percent = std::floor(static_cast<double>(progress) * 100.0 + 1e-4);
  if (!(percent >= 0)) percent = 0;
  if (percent > 100) percent = 100;
  return std::to_string(static_cast<int>(percent)) + "%";
}

Routine LoadingManager::Loading(bool byNumber) {
  std::shared_ptr<AsyncOperation> op =
      byNumber ? engine().LoadSceneAsync(sceneToLoad) : engine().LoadSceneAsync(SceneToLoad);
  while (!op->isDone()) {
    progressText->text = PercentText(op->progress());
    progressBar->setFillAmount(op->progress());
    co_await NextFrame{};
  }
}

}  // namespace kb::game
