#pragma once
// One per kit-car wheel, on the wheel collider's object. While its car is driven it lays a
// strip of small quads on the ground where the tyre slides (one piece a frame, each gone
// after 5 s), and turns sudden drops of the suspension load into a bump pitch and volume for
// the car's sound controller.

#include <array>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace kb::game {

class car;

class skidMarks : public Behaviour {
  KB_BEHAVIOUR(skidMarks)

 public:
  /// Load drop (N) at which a bump starts to count.
  float bumpMinForce = 4000;
  /// Load drop (N) of a full-strength bump.
  float bumpMaxForse = 18000;
  float bumpMinVolume = 0.2f;
  float bumpMaxVolume = 0.6f;
  Ref<car> car1;
  /// rpm below which a driven rear wheel under throttle counts as spinning.
  float minToSlip = 150;
  bool rear = false;
  /// |sideways slip| (m/s) from which the wheel skids.
  float skidAt = 5.5f;
  /// Half the mark's width, metres.
  float markWidth = 0.2f;
  std::shared_ptr<Material> skidMaterial;
  float currentfrictionValue = 0;
  /// 1 while a strip is open (the last frame laid a piece).
  int skidding = 0;
  /// Front edge of the last piece: [0] the -x point, [1] the +x point (world).
  std::array<Vector3, 2> lastPos{};
  WheelHit hit;
  float force = 0;
  float stress = 0;
  bool skid = false;
  bool bump = false;
  /// 0..1.
  float bumpPitch = 0;
  float bumpVolume = 0;

  void Update() override;
  void BumpPlay(float SuspensionStress);
  void SkidMesh();
};

}  // namespace kb::game
