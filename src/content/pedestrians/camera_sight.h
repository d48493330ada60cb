#pragma once
// What the driving camera can see, for the city's pedestrians: they appear and are taken
// away only where it cannot, out of its view or behind a building, with a margin for a
// camera that moves and turns.

#include "platform/math/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace kb {
class Engine;
class Physics;
}  // namespace kb

namespace kb::content {

class CameraSight {
 public:
  /// Takes the camera that shows the scene now (a cutscene may have taken over) and the
  /// quality level's draw distance.
  void Refresh(Engine& engine);
  bool HasCamera() const { return static_cast<bool>(camera_); }
  Vector3 Eye() const;
  /// Whether a point lies behind the camera (more than a little to its back).
  bool Behind(const Vector3& p) const;
  /// Whether a figure standing at `p` may be seen now or in a moment: inside the view
  /// with a margin for a turning camera (or close by on any side) and the draw distance,
  /// and not hidden behind a building from where the camera is or is going.
  bool Seen(const Vector3& p) const;
  /// Whether a figure standing at `p` is in the picture now: inside the view, within the
  /// draw distance and not wholly behind a building.
  bool InPicture(const Vector3& p) const;

 private:
  bool InCone(const Vector3& p, float cosine) const;
  bool Blocked(const Vector3& from, const Vector3& to) const;
  /// Every line from the eye to the figure's head and feet, `margin` metres to either side,
  /// is blocked.
  bool HiddenFrom(const Vector3& eye, const Vector3& p, float margin) const;

  Ref<Transform> camera_;
  Physics* physics_ = nullptr;
  /// Where the camera was at the last look, and how fast it moves (m/s).
  Vector3 lastEye_, velocity_;
  bool moved_ = false;
  /// Cosines of the angle from the view's middle to its corners, and with the margin.
  float cosPicture_ = 0.6f, cosMargin_ = 0.5f;
  float drawDistance_ = 400;
};

}  // namespace kb::content
