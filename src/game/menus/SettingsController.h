#pragma once
// The settings panel and its graphics quality choice: three toggles for the quality
// levels 0, 2 and 4. The controller sits on the panel object itself.

#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace kb::game {

class SettingsController : public Behaviour {
  KB_BEHAVIOUR(SettingsController)
  KB_INVOCABLE(SettingsController, SetDefaultSettings, SettingsButtonPressed, BackButtonClick)

 public:
  /// The controller created last.
  inline static Ref<SettingsController> Instance;

  /// Element 0 stands for quality level 0, element 1 for level 2, element 2 for level 4.
  std::vector<Ref<Toggle>> qualityToggles;
  /// The quality level stored when the panel started.
  int quality = 0;

  void Awake() override;
  /// Applies the stored quality level (default 0).
  void Start() override;

  /// Stores the level under "QualityLevel" and sets the renderer's quality to it.
  void GraphicsQualityButtonPressed(int quality);
  /// Shows `quality` on the toggles (levels other than 0, 2 and 4 leave them as they are).
  void SetDefaultSettings();
  /// Opens the panel.
  void SettingsButtonPressed();
  /// Closes the panel.
  void BackButtonClick();
};

}  // namespace kb::game
