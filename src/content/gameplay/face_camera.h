#pragma once
// Turns its object about the vertical every frame to face the camera in use (the driving
// camera, or a cutscene's), so that a sign reads from wherever it is seen.

#include "platform/scene/scene.h"

namespace kb::content {

class FaceCamera : public Behaviour {
  KB_BEHAVIOUR(FaceCamera)

 public:
  void LateUpdate() override;
};

}  // namespace kb::content
