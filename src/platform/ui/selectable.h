#pragma once
// Base of the widgets the player presses (buttons, toggles, sliders): whether it takes
// presses now and the tints its target graphic shows for each state.

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace kb {

class Selectable : public Component, public PointerHandler {
 public:
  const char* typeName() const override { return "Selectable"; }

  /// The graphic the state tints are applied to; unset: the graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color highlightedColor = Color::rgb8(245, 245, 245);
  Color pressedColor = Color::rgb8(200, 200, 200);
  Color disabledColor = Color::rgb8(200, 200, 200, 128);

  /// Whether the keys' focus may stop on it (a banner advert may not).
  bool navigable = true;

  /// A widget that is not interactable shows the disabled tint and swallows presses.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);

  enum class State { Normal, Highlighted, Pressed, Disabled };
  State state() const;
  /// Held down by at least one pointer.
  bool pressed() const { return pressCount_ > 0; }

  bool acceptsPointer() const override { return interactable_ && isActiveAndEnabled(); }
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Re-applies the tint of the current state to the target graphic.
  void UpdateVisual();

 private:
  bool interactable_ = true;
  int hoverCount_ = 0;
  int pressCount_ = 0;
};

}  // namespace kb
