#pragma once
// The driving screen's control-scheme switch: each press moves to the next scheme
// (buttons, steering wheel, tilt, and optionally auto race), sets the driving package's
// steering choice and changes the switch's icon. Every driving scene starts on buttons.

#include <memory>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb {
class Sprite;
}

namespace kb::game {

class CarControls : public Behaviour {
  KB_BEHAVIOUR(CarControls)

 public:
  inline static Ref<CarControls> Instance;

  /// Four schemes (the fourth is auto race) instead of three.
  bool autoRaceFeatureIntegrated = false;
  /// The on-screen accelerator (optional).
  Ref<GameObject> raceButton;
  /// A second brake button shown in auto race (optional).
  Ref<GameObject> secondBreakButton;
  bool isAutoRace = false;
  int currentControl = 0;
  /// The switch's icon and the three pictures it shows.
  Ref<Image> controlImage;
  std::shared_ptr<Sprite> steering;
  std::shared_ptr<Sprite> mobileTilt;
  std::shared_ptr<Sprite> simpleuttons;
  /// A short text under the switch naming the scheme in use (optional).
  Ref<Text> controlLabel;

  /// The label's text for each scheme.
  static const char* SchemeName(int control);

  void Awake() override;
  void Start() override;

  void setSimpleButtonsControls();
  void setSteeringControls();
  void setAccelerometerControls();
  void setAutoRace(bool isAutoRace);
  /// The switch button's handler.
  void changeControls();

 private:
  void ShowLabel();
};

}  // namespace kb::game
