/*
 * Turns the stored number into one toggle index, then clears the other toggles before setting that
 * one.
 */
#include "game/menus/StoredChoiceToggles.h"

#include "platform/prefs/prefs.h"

namespace kb::game {

void StoredChoiceToggles::OnEnable() {
  Show();
}

void StoredChoiceToggles::Show() {
  const int stored = prefs().GetInt(key, defaultValue);
  // Stands unless an option matches; if two options share the value, the last one wins.
  int shown = otherwise;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].value == stored) shown = static_cast<int>(i);
  for (size_t i = 0; i < options.size(); ++i)
    if (static_cast<int>(i) != shown && options[i].toggle)
      options[i].toggle->SetIsOnWithoutNotify(false);
  // An index of -1 or past the end leaves every toggle off.
  if (shown >= 0 && shown < static_cast<int>(options.size()) && options[shown].toggle)
    options[shown].toggle->SetIsOnWithoutNotify(true);
}

}  // namespace kb::game
