#pragma once
// Builders for the menu widgets, on top of the plain UI kit: buttons, choice toggles,
// animated on/off switches and modal windows, drawn with the run's UI pictures.

#include <string>

#include "content/assets.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {
class ToggleController;
}

namespace kb::content {

/// A rounded push button with a centred label ("Label" child).
Button& MakeButton(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                   const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& face, const Color& labelColor, int fontSize = 44);

/// A rounded choice that stays lit while it is on ("Selected" frame child), in `group`.
Toggle& MakeChoice(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                   const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                   ToggleGroup& group, int fontSize = 40);

/// An animated on/off switch (a button whose press starts the switch) for the music or the
/// sound effects, with its name as a label on its left.
game::ToggleController& MakeSwitch(Engine& e, Assets& assets, const std::string& name,
                                   Transform& parent, const std::string& label, Vector2 position,
                                   bool music);

/// A full-screen shade with a centred rounded "Window" that slides up from below each
/// time it opens, and a title at the window's top. Returns the shade (the panel object).
GameObject& MakeModal(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                      const std::string& title, Vector2 windowSize);
/// The "Window" child of a panel MakeModal made.
Transform& WindowOf(GameObject& modal);

/// An event system object, so that the scene's UI takes presses, with the keyboard and
/// gamepad focus.
GameObject& MakeEventSystem(Engine& e, Assets& assets);

}  // namespace kb::content
