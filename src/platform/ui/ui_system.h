#pragma once
// The UI service: lays out every canvas against the screen, finds what lies under a
// pointer, draws the UI after the 3D scene and runs the immediate-mode pass. The app
// creates one, sets engine.services().ui to it and adds it as a module.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/screen_batch.h"
#include "platform/scene/module.h"
#include "platform/scene/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_rect.h"

namespace kb {

class Engine;
class Canvas;
class Component;
class EventSystem;
class Font;
class GameObject;
class Behaviour;
class Graphic;
class RectMask;
class UiAtlas;
class UiPainter;

class UiSystem : public Module {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  Engine& engine() const { return engine_; }

  /// Window size in pixels; every canvas scales its reference resolution to it. Until
  /// this is called the UI follows the window size the renderer's Screen reports.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return screen_; }

  /// Root canvases that are active and enabled, in draw order (sortingOrder, then creation).
  std::vector<Canvas*> Canvases();
  /// Paths ("Canvas/LoadingScreen") of the children of root canvases that are active in
  /// the hierarchy, in draw order: the panels on screen.
  std::vector<std::string> ActivePanels();

  /// The scene's event system (the first enabled one), or nullptr.
  EventSystem* eventSystem() const;

  /// Lays every canvas out again (done before routing pointers and before drawing).
  void RefreshLayout();
  /// The top-most graphic under a window pixel that takes raycasts, or nullptr.
  Graphic* RaycastAt(Vector2 pixel);
  /// The widget that a press at the pixel goes to: the first component that handles
  /// pointers on the hit object or its ancestors. nullptr when nothing is hit or nothing
  /// on the way handles it.
  Component* HandlerAt(Vector2 pixel);

  /// Where a press on the object at `path` ("Canvas/Menu/Play") lands: the centre of its
  /// rectangle. `problem` is empty when the press would reach the object, otherwise says
  /// why not: no such active object, no event system, not a UI element, nothing there
  /// takes clicks, "covered by Adverts/Video" (the panel on top), not interactable.
  struct ClickProbe {
    Vector2 at;
    std::string problem;
  };
  ClickProbe ProbeClick(const std::string& path);
  /// Clicks the object at `path` through the event system, at the centre of its
  /// rectangle. False, with one error line, when ProbeClick finds a problem.
  bool ClickPath(const std::string& path);

  /// Draws the UI: the retained widgets, then the immediate-mode boxes.
  void Render() override;
  void FrameEnd() override;
  void SceneSwitched() override;
  /// What the last Render produced (tests read it when no renderer is attached).
  const ScreenBatch& lastBatch() const { return batch_; }

  /// A box the last immediate-mode pass drew (pixels from the top-left, y down).
  struct GuiBox {
    UiRect rect;
    std::string text;
  };
  const std::vector<GuiBox>& lastGuiBoxes() const { return guiBoxes_; }

  UiAtlas& atlas() { return *atlas_; }
  Font& font(bool bold = false);

  // Called by canvases as they are enabled and disabled.
  void RegisterCanvas(Canvas& c);
  void UnregisterCanvas(Canvas& c);
  // Called by Gui::Box during the immediate-mode pass.
  void AddGuiBox(const UiRect& pixels, const std::string& text);

 private:
  struct Node {
    Graphic* graphic;
    RectTransform::Layout layout;
    ScreenRect clip;
  };
  // What an object carries that the UI cares about, found once and kept while its
  // components stay the same.
  struct ObjectInfo {
    Ref<GameObject> self;
    size_t count = 0;
    uintptr_t signature = 0;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Component*> handlers;
  };
  const ObjectInfo& InfoOf(GameObject& obj);
  void Rescan();
  void Visit(GameObject& obj, const RectTransform::Layout& parent, ScreenRect clip);
  void RunGuiPass();

  Engine& engine_;
  Vector2 screen_{1920, 1080};
  bool fixedScreen_ = false;
  std::vector<Ref<Canvas>> canvases_;  // registration order
  bool needsScan_ = true;
  void EnsureLayout();
  std::vector<Node> nodes_;  // draw order; valid until the frame ends
  bool layoutFresh_ = false;
  std::unordered_map<const GameObject*, ObjectInfo> info_;
  std::unique_ptr<UiAtlas> atlas_;
  std::unique_ptr<Font> regular_, bold_;
  std::unique_ptr<UiPainter> painter_;
  std::vector<GuiBox> guiBoxes_;
  ScreenBatch batch_;
};

/// "A/B/C": the names from the scene root down to `obj`.
std::string UiPathOf(const GameObject& obj);

}  // namespace kb
