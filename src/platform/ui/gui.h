#pragma once
// The immediate-mode pass: behaviours draw boxes from OnGUI each frame, on top of the
// retained UI. Rectangles are in window pixels from the top-left corner, y down.

#include <string>

#include "platform/ui/ui_rect.h"

namespace kb {

class UiSystem;

class Gui {
 public:
  /// A dark box with text (lines split at '\n', centred at the top). Only drawn when
  /// called from OnGUI; elsewhere it is logged once and ignored.
  static void Box(const UiRect& pixels, const std::string& text);

 private:
  friend class UiSystem;
  // The UI system running the pass, set only while OnGUI calls are made.
  static UiSystem* current_;
};

}  // namespace kb
