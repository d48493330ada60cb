#pragma once
// An animated on/off switch for the music or the sound effects. A press starts the
// switch; for a few frames the background fades and the knob slides to the other side,
// and every one of those frames stores the new state. The stored state is read only when
// the switch starts.

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class ToggleController : public Behaviour {
  KB_BEHAVIOUR(ToggleController)

 public:
  /// True: the switch controls "Music"; false: "Sound".
  bool IsMusicToggle = false;
  /// The state the switch shows.
  bool isOn = false;
  /// Background colour when on and when off.
  Color onColorBg;
  Color offColorBg;
  /// The switch background whose colour changes.
  Ref<Image> toggleBgImage;
  /// The switch's outer box; its width sets the knob's travel.
  Ref<RectTransform> toggle;
  /// The sliding knob: anchored at the box's centre, so its anchored position is its
  /// local position.
  Ref<GameObject> handle;
  /// The knob's rectangle, set when created.
  Ref<RectTransform> handleTransform;
  /// The knob's width, canvas units, set when created.
  float handleSize = 0;
  /// Knob x when on and when off, canvas units from the box's centre, set when created.
  float onPosX = 0;
  float offPosX = 0;
  /// Inset of the knob from the box's edge, canvas units.
  float handleOffset = 0;
  /// Animation rate, progress units per second (the switch takes about 1 / (2 speed) s).
  float speed = 0;
  /// True while the switch animates.
  bool switching = false;
  /// Animation progress, 0 to just over 1. One value shared by every switch.
  inline static float t = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Starts the switch (the switch's press calls it).
  void Switching();
  /// One animation step away from `toggleStatus`, the state before the switch began.
  void Toggle(bool toggleStatus);
  /// Logs the state the switch shows, "True" or "False".
  void DoYourStaff();

 private:
  void PlaceKnob(float x);
};

}  // namespace kb::game
