/*
 * Wires a countdown timer, a panel handler and its panels into one engine that runs on in-memory
 * settings, input and physics. The constructor hands over the services before it creates the first
 * object and fills in the component references before a frame runs. A test then stores its
 * settings, calls Step once to start the components, and drives the timer or the buttons directly.
 * Frames have a fixed length, so results do not depend on the real clock.
 */
#pragma once
// A small driving-scene stand-in: stored settings in memory, the timer with its text, the
// buttons handler with its panels, and the loading manager, enough to drive the panels and
// the countdown frame by frame.

#include <memory>

#include "content/ads/ad_controllers.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/gameplay/Timer.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game::test {

struct GameplayFixture {
  GameplayFixture() {
    engine.services().prefs = prefs.get();
    engine.services().input = &input;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    content::BuildAdControllers(engine);
    auto& timerObj = engine.CreateObject("Timer");
    auto& text = engine.CreateObject("TimerText", &timerObj.transform()).AddComponent<Text>();
    hurry = &engine.CreateObject("Hurry", &timerObj.transform());
    timer = &timerObj.AddComponent<Timer>();
    timer->TimerText = Ref<Text>(text);
    timer->HurryText = Ref<GameObject>(*hurry);

    auto& panels = engine.CreateObject("Panels");
    auto panel = [&](const char* name) {
      auto& p = engine.CreateObject(name, &panels.transform());
      // Panels start hidden, so an active one later means that the handler opened it.
      p.SetActive(false);
      return Ref<GameObject>(p);
    };
    buttons = &panels.AddComponent<GameplayButtonsHandler>();
    buttons->gameCompleteScreen = panel("Complete");
    buttons->gameFailScreen = panel("Failed");
    buttons->timeUpScreen = panel("TimeUp");
    buttons->gamePauseScreen = panel("Pause");
    buttons->levelObjectiveScreen = panel("Objective");
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Input opens its frame before the engine ticks, so components see the key changes made
      // since the last step.
      input.BeginFrame(1.0f / 60.0f);
      engine.Tick(1.0f / 60.0f);
    }
  }
  // Counts real frames, rounded to the nearest: 149.5 s gives 8970. A time scale of 0.2 makes five
  // of these seconds one second of game time.
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  std::string shown() const { return timer->TimerText->text; }

  // Members are destroyed in reverse order, so the engine goes first, while the settings, input
  // and physics it points to still exist.
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  InputState input;
  Physics physics;  // outlives the objects
  Engine engine;
  Timer* timer = nullptr;
  GameObject* hurry = nullptr;
  GameplayButtonsHandler* buttons = nullptr;
};

}  // namespace kb::game::test
