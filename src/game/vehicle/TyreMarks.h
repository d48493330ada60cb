#pragma once
// The black strips a sliding or spinning tyre of the player's car leaves on the road. Sits on
// an object of its own at the world origin (the marks stay where they were laid while the
// car drives on), with the MeshFilter and MeshRenderer that draw all of them as one mesh:
// one draw however many marks there are. A wheel lays a piece every `spacing` metres while
// it slides; the oldest pieces go first once `maxPieces` are down, and each fades out over
// the last `fadeTime` seconds of its `lifetime`.

#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace kb {
class CarController;
}

namespace kb::game {

class TyreMarks : public Behaviour {
  KB_BEHAVIOUR(TyreMarks)

 public:
  /// The car whose wheels mark the road; when it is gone, the marks go too.
  Ref<CarController> car;
  /// Slip speed of a tyre over the road (m/s) from which it leaves a mark.
  float slideFrom = 3.0f;
  /// Half the width of a mark, metres.
  float halfWidth = 0.11f;
  /// Length of one piece, metres.
  float spacing = 0.3f;
  /// Most pieces on the road at once.
  int maxPieces = 1200;
  /// Seconds a piece stays, the last fadeTime of them fading out.
  float lifetime = 20;
  float fadeTime = 5;
  /// Colour of a fresh mark (its alpha is the darkest it gets).
  Color color{0.04f, 0.04f, 0.04f, 0.75f};

  /// Pieces on the road now.
  int liveCount() const { return static_cast<int>(pieces_.size() - head_); }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Piece {
    Vector3 corner[4];  // rear left, front left, front right, rear right
    float born = 0;
  };
  struct Run {
    bool open = false;
    bool hasEdge = false;
    Vector3 last;  // where the last edge was laid
    Vector3 left, right;
  };
  void Lay(Run& run, const Vector3& at, const Vector3& normal, float now);
  void Rebuild(float now);

  std::shared_ptr<Mesh> mesh_;
  std::vector<Piece> pieces_;  // oldest first, from head_
  size_t head_ = 0;
  Run runs_[4];
  bool drawn_ = false;
  size_t drawnHead_ = 0, drawnEnd_ = 0;  // the queue as last drawn
  std::vector<Vector3> verts_;
  std::vector<Color> colors_;
  std::vector<int> tris_;
};

}  // namespace kb::game
