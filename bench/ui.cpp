// UI figures: layout and hit testing of a 200-widget canvas per frame, and the draw
// calls of a 60-widget driving HUD.

#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "content/sprites/sprite_bank.h"
#include "platform/scene/scene.h"

namespace {

using namespace kb;

struct UiBench {
  Engine engine;
  UiSystem ui{engine};
  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
  UiBench() {
    engine.services().ui = &ui;
    ui.SetScreenSize(1920, 1080);
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    events = &engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  }
  GameObject& Rect(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().SetAnchored(anchor, pos, size);
    return o;
  }
};

// 20 menu cards of 10 widgets each: card image, title, icon, value text, a button with
// its label, a toggle with its check mark, a slider bar and its fill.
void BuildMenu(UiBench& b) {
  for (int i = 0; i < 20; ++i) {
    Vector2 at{-800.0f + (i % 5) * 400, 300.0f - (i / 5) * 220};
    GameObject& card =
        b.Rect("Card" + std::to_string(i), b.canvas->transform(), {0.5f, 0.5f}, at, {380, 200});
    card.AddComponent<Image>();
    auto& title = b.Rect("Title", card.transform(), {0.5f, 1}, {0, -20}, {300, 30});
    title.AddComponent<Text>().text = "Level " + std::to_string(i + 1);
    b.Rect("Icon", card.transform(), {0, 1}, {40, -40}, {48, 48}).AddComponent<Image>();
    b.Rect("Value", card.transform(), {1, 1}, {-60, -40}, {100, 30}).AddComponent<Text>().text =
        "1200";
    GameObject& btn = b.Rect("Play", card.transform(), {0.5f, 0}, {-90, 40}, {160, 50});
    btn.AddComponent<Image>();
    btn.AddComponent<Button>();
    b.Rect("Label", btn.transform(), {0.5f, 0.5f}, {}, {150, 40}).AddComponent<Text>().text =
        "PLAY";
    GameObject& tg = b.Rect("Sound", card.transform(), {0.5f, 0}, {90, 40}, {60, 40});
    tg.AddComponent<Image>();
    auto& check = b.Rect("Check", tg.transform(), {0.5f, 0.5f}, {}, {30, 30}).AddComponent<Image>();
    auto& toggle = tg.AddComponent<Toggle>();
    toggle.graphic = Ref<Graphic>(&check);
    GameObject& bar = b.Rect("Volume", card.transform(), {0.5f, 0.5f}, {0, 0}, {300, 20});
    bar.AddComponent<Image>();
    auto& slider = bar.AddComponent<Slider>();
    GameObject& fill = b.Rect("Fill", bar.transform(), {0, 0}, {}, {});
    fill.AddComponent<Image>();
    slider.fillRect = Ref<RectTransform>(fill.GetComponent<RectTransform>());
  }
}

void BM_LayoutAndHitTest200Widgets(benchmark::State& state) {
  UiBench b;
  BuildMenu(b);
  b.ui.RefreshLayout();
  int frame = 0;
  for (auto _ : state) {
    // One frame of the event system with the mouse moving over the cards: a fresh
    // layout, then hit tests for the hover and, every few frames, a click.
    Vector2 mouse{100.0f + (frame * 37) % 1700, 100.0f + (frame * 23) % 900};
    bool click = frame % 8 == 0;
    b.events->ProcessPointers({{-1, mouse, click, click, false}});
    if (click) b.events->ProcessPointers({{-1, mouse, false, false, true}});
    benchmark::DoNotOptimize(b.ui.HandlerAt(mouse));
    ++frame;
  }
  state.counters["widgets"] = static_cast<double>(b.engine.FindObjectsOfType<Graphic>().size());
}
BENCHMARK(BM_LayoutAndHitTest200Widgets)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The driving HUD: the on-screen controls (6 pictures), 16 counter slots of panel, icon
// and value (48 widgets), and a scrolling ticker of 2 slots clipped to its strip (6).
void BuildHud(UiBench& b, SpriteBank& sprites) {
  DrivingControls::Build(b.engine, *b.canvas, sprites.ControlsLook());
  auto slot = [&](Transform& parent, int i, Vector2 anchor, Vector2 at) {
    GameObject& panel = b.Rect("Slot" + std::to_string(i), parent, anchor, at, {220, 70});
    Image& bg = panel.AddComponent<Image>();
    bg.sprite = sprites.Get(SpriteBank::kPanel);
    bg.type = Image::Type::Sliced;
    bg.color = Color(0, 0, 0, 0.55f);
    b.Rect("Icon", panel.transform(), {0, 0.5f}, {35, 0}, {50, 50}).AddComponent<Image>().sprite =
        sprites.Get(i % 2 ? SpriteBank::kCoin : SpriteBank::kIconWheel);
    auto& value =
        b.Rect("Value", panel.transform(), {1, 0.5f}, {-80, 0}, {140, 50}).AddComponent<Text>();
    value.text = std::to_string(1000 + i * 37);
    value.fontSize = 36;
    value.color = Color::white();
  };
  for (int i = 0; i < 16; ++i)
    slot(b.canvas->transform(), i, {0, 1}, {130.0f + (i % 8) * 235, -50.0f - (i / 8) * 85});
  GameObject& ticker = b.Rect("Ticker", b.canvas->transform(), {0.5f, 0}, {0, 500}, {470, 80});
  ticker.AddComponent<RectMask>();
  for (int i = 0; i < 2; ++i) slot(ticker.transform(), 16 + i, {0, 0.5f}, {120.0f + i * 235, 0});
}

void BM_HudDraw60Widgets(benchmark::State& state) {
  UiBench b;
  SpriteBank sprites;
  sprites.Build();
  BuildHud(b, sprites);
  b.ui.Render();
  for (auto _ : state) {
    b.ui.Render();
    benchmark::DoNotOptimize(b.ui.lastBatch().draws.data());
  }
  const ScreenBatch& batch = b.ui.lastBatch();
  std::set<TextureId> textures;
  std::set<std::tuple<float, float, float, float>> clips;
  for (const ScreenDraw& d : batch.draws) {
    textures.insert(d.texture);
    clips.insert({d.clip.x, d.clip.y, d.clip.width, d.clip.height});
  }
  state.counters["widgets"] = static_cast<double>(b.engine.FindObjectsOfType<Graphic>().size());
  state.counters["draw_calls"] = static_cast<double>(batch.draws.size());
  state.counters["textures"] = static_cast<double>(textures.size());
  state.counters["clip_rects"] = static_cast<double>(clips.size());
  state.counters["triangles"] = static_cast<double>(batch.indices.size() / 3);
}
BENCHMARK(BM_HudDraw60Widgets)->Unit(benchmark::kMicrosecond);

// What the immediate-mode pass costs in a big scene: the UI looks for behaviours to call
// OnGUI on among every component (10 000 objects with a behaviour each, one help box).
class Prop : public Behaviour {
  KB_BEHAVIOUR(Prop)
};
class Help : public Behaviour {
  KB_BEHAVIOUR(Help)
 public:
  void OnGUI() override { Gui::Box({0, 0, 300, 80}, "Press 'C' to switch cameras"); }
};

void BM_GuiPassIn10kObjectScene(benchmark::State& state) {
  UiBench b;
  for (int i = 0; i < 10000; ++i) b.engine.CreateObject("Prop").AddComponent<Prop>();
  b.engine.CreateObject("car").AddComponent<Help>();
  for (auto _ : state) {
    b.ui.Render();
    benchmark::DoNotOptimize(b.ui.lastGuiBoxes().data());
  }
}
BENCHMARK(BM_GuiPassIn10kObjectScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
