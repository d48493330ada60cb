#pragma once
// The UI service: lays out every canvas against the screen, routes pointer presses to
// widgets and draws the UI after the 3D scene. The app creates one, sets
// engine.services().ui to it and adds it as a module.

#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/screen_batch.h"
#include "platform/scene/module.h"
#include "platform/scene/ref.h"

namespace kb {

class Engine;
class Canvas;

class UiSystem : public Module {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  Engine& engine() const { return engine_; }

  /// Window size in pixels; every canvas scales its reference resolution to it.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return screen_; }

  /// Root canvases that are active and enabled, in draw order (sortingOrder, then creation).
  std::vector<Canvas*> Canvases();
  /// Paths ("Canvas/LoadingScreen") of the children of root canvases that are active in
  /// the hierarchy, in draw order: the panels on screen.
  std::vector<std::string> ActivePanels();

  /// Draws the UI: the retained widgets, then the immediate-mode boxes.
  void Render() override;
  void SceneSwitched() override;
  /// What the last Render produced (tests read it when no renderer is attached).
  const ScreenBatch& lastBatch() const { return batch_; }

  // Called by canvases as they are enabled and disabled.
  void RegisterCanvas(Canvas& c);
  void UnregisterCanvas(Canvas& c);

 private:
  void Rescan();
  void ApplyScreenSize();

  Engine& engine_;
  Vector2 screen_{1920, 1080};
  std::vector<Ref<Canvas>> canvases_;  // registration order
  bool needsScan_ = true;
  ScreenBatch batch_;
};

/// "A/B/C": the names from the scene root down to `obj`.
std::string UiPathOf(const GameObject& obj);

}  // namespace kb
