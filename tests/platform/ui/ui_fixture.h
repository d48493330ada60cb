#pragma once
// A small UI scene for tests: an engine with a UI system at a chosen screen size, one
// canvas and an event system, and helpers that add widgets to it.

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::test {

class UiScene {
 public:
  explicit UiScene(int width = 1920, int height = 1080) : ui(engine) {
    engine.services().ui = &ui;
    engine.AddModule(&ui);
    ui.SetScreenSize(width, height);
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = &canvasObject->AddComponent<Canvas>();
    GameObject& es = engine.CreateObject("EventSystem");
    events = &es.AddComponent<EventSystem>();
  }
  ~UiScene() { engine.RemoveModule(&ui); }

  /// A rectangle under `parent` (the canvas when null) anchored at one point.
  RectTransform& Rect(const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                      GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchored(anchor, pos, size);
    return rt;
  }
  /// An image of `size` centred at `pos` (canvas units from the canvas centre).
  Image& Panel(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
    auto& rt = Rect(name, {0.5f, 0.5f}, pos, size, parent);
    return rt.gameObject().AddComponent<Image>();
  }
  Button& MakeButton(const std::string& name, Vector2 pos, Vector2 size,
                     GameObject* parent = nullptr) {
    Image& img = Panel(name, pos, size, parent);
    return img.gameObject().AddComponent<Button>();
  }
  /// Screen pixel of a canvas point (canvas units from the centre) at this screen size.
  Vector2 Pixel(Vector2 canvasPoint) const { return canvas->toScreen().Apply(canvasPoint); }

  /// A press and release of the mouse at a pixel, routed through the event system.
  void Click(Vector2 pixel) {
    events->ProcessPointers({{-1, pixel, true, true, false}});
    events->ProcessPointers({{-1, pixel, false, false, true}});
  }
  void Frame() { engine.Tick(1.0f / 60.0f); }

  Engine engine;
  UiSystem ui;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace kb::test
