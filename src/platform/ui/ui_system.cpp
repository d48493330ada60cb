#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"

namespace kb {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  ApplyScreenSize();
}

void UiSystem::ApplyScreenSize() {
  for (auto& c : canvases_)
    if (c) c->setScreenSize(screen_);
}

void UiSystem::RegisterCanvas(Canvas& c) {
  for (auto& r : canvases_)
    if (r == &c) return;
  canvases_.push_back(Ref<Canvas>(&c));
  c.setScreenSize(screen_);
}

void UiSystem::UnregisterCanvas(Canvas& c) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r == &c; });
}

void UiSystem::Rescan() {
  needsScan_ = false;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (Canvas* c : engine_.FindObjectsOfType<Canvas>()) RegisterCanvas(*c);
}

void UiSystem::SceneSwitched() { needsScan_ = true; }

std::vector<Canvas*> UiSystem::Canvases() {
  if (needsScan_) Rescan();
  std::vector<Canvas*> out;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (Canvas::RootOf(c->gameObject()) != c) continue;
    c->setScreenSize(screen_);
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<std::string> UiSystem::ActivePanels() {
  std::vector<std::string> out;
  for (Canvas* c : Canvases())
    for (Transform* child : c->transform().children())
      if (child->gameObject().activeInHierarchy()) out.push_back(UiPathOf(child->gameObject()));
  return out;
}

void UiSystem::Render() { batch_.Clear(); }

std::string UiPathOf(const GameObject& obj) {
  std::string path = obj.name();
  for (const GameObject* p = obj.parentObject(); p; p = p->parentObject())
    path = p->name() + "/" + path;
  return path;
}

}  // namespace kb
