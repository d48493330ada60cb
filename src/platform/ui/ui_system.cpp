/*
 * Lays out, paints and hit-tests the widgets of the root canvases and runs the immediate GUI on
 * top. RefreshLayout walks the canvases into nodes_, a back-to-front list of graphics with layout
 * and clip. Render paints it forwards and RaycastAt searches it backwards, so the topmost widget
 * is hit first. FrameEnd and SceneSwitched drop the list, and EnsureLayout rebuilds it for the
 * next hit test. ProbeClick and ClickPath use the same hit tests to press a widget by its path.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_painter.h"

namespace kb {

namespace {

// A width of 0 or less in `a` means no clip yet, so `b` becomes the clip. Otherwise the overlap is
// taken: x 0..100 with 50..250 gives x 50 and width 50.
ScreenRect Intersect(const ScreenRect& a, const UiRect& b) {
  if (a.width <= 0) return {b.x, b.y, std::max(b.width, 0.001f), std::max(b.height, 0.001f)};
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // An empty intersection keeps a tiny positive size so that it still clips everything.
  return {x0, y0, std::max(x1 - x0, 0.001f), std::max(y1 - y0, 0.001f)};
}

// The box around the four mapped corners. For a rotated mask it is larger than the mask itself,
// and clipping follows the box.
UiRect ScreenBounds(const RectTransform::Layout& l) {
  const UiRect& r = l.rect;
  Vector2 p[4] = {l.toScreen.Apply(r.min()), l.toScreen.Apply({r.x + r.width, r.y}),
                  l.toScreen.Apply(r.max()), l.toScreen.Apply({r.x, r.y + r.height})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const RectTransform::Layout& l, Vector2 pixel) {
  // Testing in local space follows the outline of a rotated widget, which a box on screen would
  // not.
  Vector2 p = l.toScreen.inverse().Apply(pixel);
  UiRect r = l.rect;
  // Contains needs sizes that are not negative: x 100 with width -40 becomes x 60 with width 40.
  if (r.width < 0) r.x += r.width, r.width = -r.width;
  if (r.height < 0) r.y += r.height, r.height = -r.height;
  return r.Contains(p);
}

bool InClip(const ScreenRect& c, Vector2 p) {
  return c.width <= 0 ||
         (p.x >= c.x && p.y >= c.y && p.x <= c.x + c.width && p.y <= c.y + c.height);
}

}  // namespace

// painter_ keeps a reference to *atlas_, so atlas_ has to be declared, and thus built, before it.
// The lambda captures `this`, which ties the object to one address.
UiSystem::UiSystem(Engine& engine)
    : engine_(engine),
      atlas_(std::make_unique<UiAtlas>()),
      regular_(std::make_unique<Font>(Font::DefaultPath(false))),
      painter_(std::make_unique<UiPainter>(*atlas_,
                                           [this](bool bold) -> Font& { return font(bold); })) {}

UiSystem::~UiSystem() {
  if (Gui::current_ == this) Gui::current_ = nullptr;
}

Font& UiSystem::font(bool bold) {
  if (!bold) return *regular_;
  if (!bold_) bold_ = std::make_unique<Font>(Font::DefaultPath(true));
  return *bold_;
}

void UiSystem::SetScreenSize(int width, int height) {
  fixedScreen_ = true;
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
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

// nodes_ and info_ refer to objects of the scene being left, so both are emptied; the next
// Canvases() call looks the canvases up again.
void UiSystem::SceneSwitched() {
  needsScan_ = true;
  nodes_.clear();
  layoutFresh_ = false;
  info_.clear();
}

std::vector<Canvas*> UiSystem::Canvases() {
  if (needsScan_) Rescan();
  if (!fixedScreen_)
    screen_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  std::vector<Canvas*> out;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A nested canvas is reached by the walk from its root; listing it here too would draw it
    // twice.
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

EventSystem* UiSystem::eventSystem() const {
  for (EventSystem* es : engine_.FindObjectsOfType<EventSystem>())
    if (es->isActiveAndEnabled()) return es;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Layout and hit tests

const UiSystem::ObjectInfo& UiSystem::InfoOf(GameObject& obj) {
  // Entries are found by address, which a later object may reuse; `self` catches that. Count and
  // signature catch components added, removed, replaced or reordered, as the signature mixes their
  // pointers in order. On a mismatch the entry is built again.
  const auto& comps = obj.components();
  uintptr_t sig = 0;
  for (auto& c : comps) sig = sig * 31 + reinterpret_cast<uintptr_t>(c.get());
  ObjectInfo& info = info_[&obj];
  if (info.self.get() == &obj && info.count == comps.size() && info.signature == sig) return info;
  info = ObjectInfo{};
  info.self = Ref<GameObject>(&obj);
  info.count = comps.size();
  info.signature = sig;
  for (auto& c : comps) {
    Component* comp = c.get();
    if (auto* rt = dynamic_cast<RectTransform*>(comp)) {
      if (!info.rect) info.rect = rt;
    } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
      info.graphics.push_back(g);
    } else if (auto* m = dynamic_cast<RectMask*>(comp)) {
      if (!info.mask) info.mask = m;
    } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
      if (!info.canvas) info.canvas = cv;
    }
    // Kept apart from the chain above because one component can be both a Graphic and a handler.
    if (dynamic_cast<PointerHandler*>(comp)) info.handlers.push_back(comp);
  }
  return info;
}

// Goes depth first, parent before children, so later nodes lie on top. `clip` is a copy: a mask
// narrows it for this object's graphics and descendants, not for its siblings. An object without a
// RectTransform passes its parent's layout on.
void UiSystem::Visit(GameObject& obj, const RectTransform::Layout& parent, ScreenRect clip) {
  const ObjectInfo& info = InfoOf(obj);
  RectTransform::Layout layout =
      info.rect && !info.rect->destroyed() ? info.rect->ComputeLayoutIn(parent) : parent;
  if (info.mask && !info.mask->destroyed() && info.mask->enabled())
    clip = Intersect(clip, ScreenBounds(layout));
  for (Graphic* g : info.graphics)
    if (!g->destroyed()) nodes_.push_back({g, layout, clip});
  for (Transform* child : obj.transform().children()) {
    GameObject& go = child->gameObject();
    if (go.activeInHierarchy()) Visit(go, layout, clip);
  }
}

// Rebuilds the list even when it is fresh. The cache limit uses the node count of the previous
// list: 5000 entries are dropped with 1000 nodes (5000 > 4000) but kept with 2000. After FrameEnd
// that count is 0, so only the 4096 limit matters.
void UiSystem::RefreshLayout() {
  // Objects that are gone leave entries behind; drop them all now and then.
  if (info_.size() > 4096 && info_.size() > 4 * nodes_.size()) info_.clear();
  nodes_.clear();
  layoutFresh_ = true;
  for (Canvas* c : Canvases()) {
    RectTransform::Layout root{c->rect(), c->toScreen()};
    GameObject& obj = c->gameObject();
    for (Graphic* g : InfoOf(obj).graphics)
      if (!g->destroyed()) nodes_.push_back({g, root, {}});
    for (Transform* child : obj.transform().children())
      if (child->gameObject().activeInHierarchy()) Visit(child->gameObject(), root, {});
  }
}

void UiSystem::EnsureLayout() {
  if (!layoutFresh_) RefreshLayout();
}

void UiSystem::FrameEnd() {
  // Widgets destroyed this frame are freed now: the laid-out list must not outlive them.
  nodes_.clear();
  layoutFresh_ = false;
}

Graphic* UiSystem::RaycastAt(Vector2 pixel) {
  EnsureLayout();
  // The last node drawn is on top. State is checked again because a widget may have been disabled
  // or destroyed since the list was built.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (g->destroyed() || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (!InClip(it->clip, pixel) || !Inside(it->layout, pixel)) continue;
    return g;
  }
  return nullptr;
}

// acceptsPointer() is not asked here, so a widget that is not interactable still takes the hit
// instead of passing it to an ancestor.
Component* UiSystem::HandlerAt(Vector2 pixel) {
  Graphic* g = RaycastAt(pixel);
  if (!g) return nullptr;
  for (GameObject* o = &g->gameObject(); o; o = o->parentObject()) {
    const ObjectInfo& info = InfoOf(*o);
    for (Component* c : info.handlers)
      if (!c->destroyed() && c->isActiveAndEnabled()) return c;
    // The press stops at the canvas.
    if (info.canvas) break;
  }
  return nullptr;
}

namespace {
// The panel an object belongs to: its ancestor right below the root canvas.
const GameObject& PanelOf(const GameObject& obj) {
  const GameObject* o = &obj;
  // For Canvas/Shop/Buy, with Canvas at the top of the scene, this stops at Shop; an object
  // without a parent gives itself.
  while (const GameObject* parent = o->parentObject()) {
    if (!parent->parentObject()) break;
    o = parent;
  }
  return *o;
}
}  // namespace

// The checks run in order and the first to fail sets `problem`; it stays empty when a handler was
// found that accepts the pointer.
UiSystem::ClickProbe UiSystem::ProbeClick(const std::string& path) {
  ClickProbe probe;
  GameObject* obj = engine_.Find(path);
  if (!obj) {
    probe.problem = "no active object at this path";
    return probe;
  }
  if (!eventSystem()) {
    probe.problem = "the scene has no event system";
    return probe;
  }
  RectTransform* rt = obj->GetComponent<RectTransform>();
  if (!rt) {
    probe.problem = "the object is not a UI element";
    return probe;
  }
  // Forced, so that changes made since the last layout count; both hit tests below then use this
  // list.
  RefreshLayout();
  RectTransform::Layout l = rt->ComputeLayout();
  probe.at = l.toScreen.Apply(l.rect.center());
  Graphic* top = RaycastAt(probe.at);
  auto within = [obj](const GameObject* o) {
    for (; o; o = o->parentObject())
      if (o == obj) return true;
    return false;
  };
  if (!top) {
    probe.problem = "nothing at its centre takes clicks";
    return probe;
  }
  if (!within(&top->gameObject())) {
    // Name the panel on top (a full-screen advert, a dialog); inside the object's own
    // panel, the covering object itself.
    const GameObject& panel = PanelOf(top->gameObject());
    bool samePanel = &panel == &PanelOf(*obj);
    probe.problem = "covered by " + UiPathOf(samePanel ? top->gameObject() : panel);
    return probe;
  }
  Component* handler = HandlerAt(probe.at);
  // The handler is the object itself or one of its ancestors (a label's button).
  if (!handler || !obj->transform().IsChildOf(handler->gameObject().transform())) {
    probe.problem = "it does not take clicks";
    return probe;
  }
  // The cast cannot give null here: InfoOf lists only components that passed it.
  if (!dynamic_cast<PointerHandler*>(handler)->acceptsPointer())
    probe.problem = "it is not interactable";
  return probe;
}

bool UiSystem::ClickPath(const std::string& path) {
  ClickProbe probe = ProbeClick(path);
  if (!probe.problem.empty()) {
    log::Error("UI click '" + path + "': " + probe.problem);
    return false;
  }
  eventSystem()->Tap(probe.at);
  return true;
}

// ---------------------------------------------------------------------------------------
// Drawing

void UiSystem::AddGuiBox(const UiRect& px, const std::string& text) {
  // The box is stored as given, with y counted down from the top. On a screen 1080 high, y 10 and
  // height 50 put the lower edge computed below at 1080 - 10 - 50 = 1020.
  guiBoxes_.push_back({px, text});
  UiPainter& p = *painter_;
  p.BeginElement();
  // Screen rows from the top become batch rows from the bottom.
  UiRect r{px.x, screen_.y - px.y - px.height, px.width, px.height};
  Affine2 id;
  p.FlatRect(id, r, Color(0.1f, 0.1f, 0.12f, 0.75f));
  if (text.empty()) return;
  Font& f = font();
  constexpr int kPx = 14;
  constexpr float kPad = 4;
  // The wrap width stays at least 1 because 0 or less would turn wrapping off: a box 6 wide gives
  // -2, raised to 1.
  TextLayout tl = TextLayout::Build(f, DecodeUtf8(text), kPx, std::max(px.width - 2 * kPad, 1.0f));
  float top = r.y + r.height - kPad;
  for (size_t li = 0; li < tl.lines().size(); ++li) {
    const auto& line = tl.lines()[li];
    float x0 = std::round(r.x + (r.width - line.width) * 0.5f);
    float base = std::round(top - tl.ascent() - li * tl.lineStep());
    for (size_t i = line.begin; i < line.end; ++i) {
      const Font::Glyph& g = f.GetGlyph(tl.chars()[i], kPx, *atlas_);
      if (!g.region.valid()) continue;
      float x = x0 + std::round(tl.penX()[i]) + g.left, y = base + g.top;
      float w = static_cast<float>(g.region.width), h = static_cast<float>(g.region.height);
      Vector2 pos[4] = {{x, y - h}, {x + w, y - h}, {x + w, y}, {x, y}};
      Vector2 uv[4] = {g.region.uvMin,
                       {g.region.uvMax.x, g.region.uvMin.y},
                       g.region.uvMax,
                       {g.region.uvMin.x, g.region.uvMax.y}};
      p.Quad(g.region.texture, pos, uv, Color::white());
    }
  }
}

// AddGuiBox paints at once, so the painter's Begin has to come before this. Gui::current_ is set
// only while the behaviours run.
void UiSystem::RunGuiPass() {
  guiBoxes_.clear();
  Gui::current_ = this;
  engine_.CallOnGUI();
  Gui::current_ = nullptr;
}

void UiSystem::Render() {
  UiPainter& p = *painter_;
  Renderer* renderer = engine_.services().renderer;
  if (renderer && !renderer->wantsDraws()) {
    // Nothing is drawn (a headless run): no layout to paint, but the immediate GUI's
    // behaviours still run, and a hit test from here on lays the widgets out afresh.
    layoutFresh_ = false;
    p.Begin(screen_);
    RunGuiPass();
    return;
  }
  RefreshLayout();
  // Begin follows RefreshLayout because Canvases() may have updated screen_ during it.
  p.Begin(screen_);
  for (Node& n : nodes_) {
    if (n.graphic->destroyed() || !n.graphic->enabled()) continue;
    p.SetClip(n.clip);
    p.BeginElement();
    n.graphic->Paint(p, n.layout);
  }
  // Puts the GUI boxes above every widget; the clip left by the last widget is reset for the same
  // boxes.
  p.EndLayer();
  p.SetClip({});
  RunGuiPass();
  p.EndLayer();
  p.Emit(batch_);
  // Comes after all painting, which can add glyphs to the atlas, and before the batch that samples
  // them is submitted.
  atlas_->Apply();
  if (renderer) renderer->SubmitScreen(batch_);
}

std::string UiPathOf(const GameObject& obj) {
  std::string path = obj.name();
  // Each parent goes in front of what is there: Label, then Buy/Label, then Shop/Buy/Label.
  for (const GameObject* p = obj.parentObject(); p; p = p->parentObject())
    path.insert(0, "/").insert(0, p->name());
  return path;
}

}  // namespace kb
