#pragma once
// The engine services a run provides. Each is optional in unit tests; the app fills
// them all. Game code reaches them through Behaviour::services().

namespace kb {

class Prefs;
class InputState;
class Physics;
class Renderer;
class AudioSystem;
class UiSystem;
class AnimSystem;
struct GameSettings;
class Application;

struct Services {
  Prefs* prefs = nullptr;
  InputState* input = nullptr;
  Physics* physics = nullptr;
  Renderer* renderer = nullptr;
  AudioSystem* audio = nullptr;
  UiSystem* ui = nullptr;
  AnimSystem* anim = nullptr;
  const GameSettings* settings = nullptr;
  Application* app = nullptr;
};

}  // namespace kb
