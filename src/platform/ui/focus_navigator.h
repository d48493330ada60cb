#pragma once
// Drives the UI without a pointer: the arrow keys (a gamepad's D-pad sends the same) move a
// focus between the widgets a pointer could press right now, Enter or the gamepad's A
// presses the focused one, Left/Right move a focused slider. The focus shows as a ring
// around the widget from the first navigation key on, and hides again when the pointer is
// used. Widgets under a full-screen panel or advert cannot take the focus, so it moves into
// whatever opened on top and comes back when it closes.
//
// Sits beside the scene's event system. With `onlyWhile` set the keys stay with the game
// (a driving scene) except while one of those panels is up, and only their widgets focus;
// the ring then shows as soon as such a panel opens.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {

class Image;
class Selectable;
class Sprite;

class FocusNavigator : public Behaviour {
  KB_BEHAVIOUR(FocusNavigator)

 public:
  /// Panels that hand the keys to the UI while they are up; empty: always (menus).
  std::vector<Ref<GameObject>> onlyWhile;
  /// The ring's picture (a sliced frame; its centre is left out) and colours: a dark rim
  /// under a white one, so that it shows on light, dark and coloured buttons alike.
  std::shared_ptr<Sprite> ringSprite;
  Color ringColor = Color::white();
  Color ringShadow = Color::rgb8(16, 18, 28, 220);
  /// Canvas units the ring stands out around the widget.
  float ringMargin = 14;
  /// Widgets the focus goes to first when it has to start somewhere (a dialog's safe
  /// choice); otherwise the first one in reading order.
  std::vector<Ref<Selectable>> preferred;
  /// Keys that press the focused widget.
  std::vector<std::string> submitKeys{"Return", "JoystickButton0"};
  /// A slider's step per key press, as a part of its range.
  float sliderStep = 0.05f;

  void Update() override;
  void OnDisable() override;

  /// The focused widget, if any (it may be hidden until a navigation key is used).
  Selectable* focused() const;
  bool focusShown() const { return shown_; }
  /// The widgets the focus can reach now, in reading order (top to bottom, left to right).
  std::vector<Selectable*> Candidates() const;

  /// What the keys do (Update calls them; tests may too).
  void Move(Vector2 direction);
  void Submit();

 private:
  bool Active() const;
  bool Reachable(Selectable& s) const;
  void Focus(Selectable* s);
  void PlaceRing();
  void HideRing();
  Selectable* Nearest(Selectable* from, Vector2 direction) const;
  Selectable* Default() const;

  Ref<Selectable> focus_;
  bool shown_ = false;
  bool wasActive_ = false;
  Ref<GameObject> ring_;
  Ref<GameObject> ringParent_;
};

}  // namespace kb
