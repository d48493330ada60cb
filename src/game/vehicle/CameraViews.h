#pragma once
// The driving camera's views, cycled by the driving screen's camera button and the C key:
// behind the car (the follow camera on the same object), from the driver's seat (the
// dashboard, the wheel and the driver's hands through the windscreen) and high and far
// behind. The choice is kept across runs under "CameraView" (0 chase, 1 cabin, 2 high).

#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class CameraViews : public Behaviour {
  KB_BEHAVIOUR(CameraViews)

 public:
  static constexpr int kChase = 0, kCabin = 1, kHigh = 2, kViewCount = 3;
  /// Objects on this layer are parts of the car seen only from outside: the cabin view
  /// leaves them out (the door mirrors would stand in the driver's view as blocks).
  static constexpr int kOutsideOnlyLayer = 10;
  /// The stored key of the chosen view.
  static constexpr const char* kStoredKey = "CameraView";

  /// The car; unset, the object tagged "Player" (looked up until one appears).
  Ref<Transform> target;
  /// Where the driver's eyes are, as a path under the car.
  std::string cabinPoint = "CameraRig/CabinView";
  /// Names the view in use (optional).
  Ref<Text> label;
  /// The direction arrow, as a path under the car. Over the bonnet it would fill the
  /// windscreen from the driver's seat, so in the cabin view it floats further ahead, low
  /// over the road, where it reads above the wheel; the other views put it back.
  std::string arrowPath = "CarArrow";
  Vector3 cabinArrowPoint{-0.38f, 1.45f, 7.5f};
  /// The driving screen's speedometer (optional). From the driver's seat it would sit on the
  /// wheel's hub, so the cabin view moves it to the top left, under the coin counter.
  Ref<RectTransform> speedometer;
  Vector2 cabinSpeedometerAnchor{0, 1};
  Vector2 cabinSpeedometerPosition{160, -300};
  /// The on-screen controls' panel (optional), each control anchored at its corner. From
  /// the driver's seat the wheel, the hands and the arms take the same share of the width
  /// on any screen, but on one narrower than 16:9 the controls take a larger share: there
  /// the cabin view draws each control in toward its corner, down to
  /// `cabinNarrowControlsScale` of its size and distance at 4:3, so that the hands never
  /// pass under one; the other views put them back.
  Ref<RectTransform> controls;
  float cabinNarrowControlsScale = 0.75f;
  /// Cabin view: degrees the view looks down from the car's nose, its field of view and its
  /// near plane, metres (close enough for the wheel). The field of view is the vertical one
  /// on a 16:9 screen or a wider one; a narrower screen (4:3) opens it up so that it sees
  /// as far to the sides, and the wheel and the hands take no more of its width, leaving
  /// the on-screen pedals and arrows room beside them.
  float cabinPitch = 7.0f;
  float cabinFieldOfView = 68.0f;
  float cabinNearPlane = 0.05f;
  /// High view: metres behind and above the car, and the seconds it takes to catch up.
  float highDistance = 17.0f;
  float highHeight = 12.0f;
  float highSmoothTime = 0.35f;

  int view() const { return view_; }
  /// The cabin view's vertical field of view, degrees, on a screen of width / height
  /// `aspect`.
  float CabinFieldOfView(float aspect) const;
  /// Switches to `view` (out of range reads as the chase view) and stores it.
  void SetView(int view);
  /// The next view in turn: chase, cabin, high, chase...
  void Next();
  static const char* ViewName(int view);
  /// How much the cabin view draws the controls in on a screen of width / height `aspect`:
  /// 1 at 16:9 and wider, `cabinNarrowControlsScale` at 4:3, and on a narrower screen as
  /// much as that, in proportion.
  float CabinControlsScale(float aspect) const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Apply();
  Transform* Car();
  void PlaceArrow(Transform& car);
  void PlaceSpeedometer();
  void PlaceControls();

  int view_ = kChase;
  float chaseFieldOfView_ = 60.0f;
  float chaseNearPlane_ = 0.3f;
  Vector3 highVelocity_;
  bool highPlaced_ = false;
  /// The arrow found under the car and where the car's own data put it.
  Ref<Transform> arrow_;
  Vector3 arrowHome_;
  /// Where the scene data put the speedometer.
  bool speedometerKept_ = false;
  Vector2 speedometerMin_, speedometerMax_, speedometerAt_;
  /// Where the scene data put each control, and the scale they were last drawn at.
  struct ControlHome {
    Ref<RectTransform> rect;
    Vector2 position, size;
  };
  std::vector<ControlHome> controlHomes_;
  float controlsScale_ = 1;
};

}  // namespace kb::game
