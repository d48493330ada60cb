#pragma once
// Turns an object in place while the left button is held (not over the UI): about its own
// vertical axis, up and down within limits, or both.

#include "platform/scene/scene.h"

namespace kb::game {

class MouseLook2 : public Behaviour {
  KB_BEHAVIOUR(MouseLook2)

 public:
  enum class RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  RotationAxes axes = RotationAxes::MouseXAndY;
  /// Degrees per unit of "Mouse X" / "Mouse Y".
  float sensitivityX = 5;
  float sensitivityY = 5;
  /// Pitch limits, degrees.
  float minimumY = -60;
  float maximumY = 60;
  /// The pitch gathered so far, degrees.
  float rotationY = 0;

  void Start() override;
  void Update() override;
};

}  // namespace kb::game
