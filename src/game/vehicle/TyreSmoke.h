#pragma once
// Smoke from the player's car's tyres while they slide or spin hard: puffs that rise, grow
// and thin out, drawn as one mesh of quads turned to face the main camera. Sits on an
// object of its own at the world origin with the MeshFilter and MeshRenderer that draw it.

#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace kb {
class CarController;
}

namespace kb::game {

class TyreSmoke : public Behaviour {
  KB_BEHAVIOUR(TyreSmoke)

 public:
  /// The car whose tyres smoke; when it is gone, the smoke goes too.
  Ref<CarController> car;
  /// Slip speed of a tyre over the road (m/s) from which it smokes, and at which it gives
  /// puffsPerSecond.
  float smokeFrom = 3.0f;
  float smokeFull = 12.0f;
  float puffsPerSecond = 20;
  /// Most puffs in the air at once (the oldest make way).
  int maxPuffs = 96;
  /// Seconds a puff lives, and its size (metres across) when born and when gone.
  float lifetime = 1.4f;
  float startSize = 0.5f;
  float endSize = 2.2f;
  Color color{0.86f, 0.86f, 0.84f, 0.75f};

  int liveCount() const { return static_cast<int>(puffs_.size()); }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Puff {
    Vector3 position, velocity;
    float age = 0;
  };
  void Rebuild(const Vector3& right, const Vector3& up);

  std::shared_ptr<Mesh> mesh_;
  std::vector<Puff> puffs_;
  float due_[4] = {};  // puffs owed per wheel
  bool drawn_ = false;
  std::vector<Vector3> verts_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<int> tris_;
};

}  // namespace kb::game
