#pragma once
// A push button: a press released over it clicks it.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace kb {

class Button : public Selectable {
 public:
  const char* typeName() const override { return "Button"; }

  UiEvent<> onClick;

  /// Clicks the button as a press would (nothing when it is not interactable or inactive).
  void Press();

  void OnPointerClick(const PointerEvent& e) override { Press(); }
};

}  // namespace kb
