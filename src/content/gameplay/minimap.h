#pragma once
// The driving screen's map, drawn from the city's road plan: a corner map that turns with
// the car (or stays north up), and a full-screen map with a legend that M or a tap on the
// corner map opens and M, a tap or the back key close. Both show the car, the job starters
// (one shape and colour per kind), the stops of a pick-and-drop job ("MapPoint"), the
// active checkpoint, the fleeing car of a chase and the way along the roads to what the
// player drives to now.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {

/// What a map marker stands for.
enum class MapMark { Checkpoints, TimedRun, PickDrop, Chase, Stop, Checkpoint, FleeingCar };

class Minimap : public Behaviour {
  KB_BEHAVIOUR(Minimap)

 public:
  /// One drawing of the map: the picture, the car's marker and pools of markers and of
  /// the dots of the way.
  struct View {
    /// The map picture; under a mask, moved and turned about the car for the corner map.
    Ref<RectTransform> map;
    Ref<RectTransform> car;
    std::vector<Ref<Image>> marks;
    std::vector<Ref<Image>> dots;
    /// Canvas units per metre.
    float scale = 1;
    /// Centred on the car (the corner map), or the whole city (the full map).
    bool followsCar = true;
    /// Metres between two dots of the way.
    float dotStep = 10;
  };
  struct Mark {
    MapMark kind;
    Vector3 position;
  };

  View corner, full;
  /// The full-screen map's panel.
  Ref<GameObject> fullMap;
  /// The corner map keeps north up instead of turning with the car.
  bool northUp = false;
  /// A sprite per marker shape (see MarkSprite) and the dot of the way.
  std::vector<std::shared_ptr<Sprite>> shapes;
  std::shared_ptr<Sprite> dot;

  /// The shape (an index into `shapes`), colour and legend line of a marker.
  static int MarkShape(MapMark m);
  static Color MarkColor(MapMark m);
  static const char* MarkLabel(MapMark m);
  /// Every kind, in the legend's order.
  static const std::vector<MapMark>& AllMarks();

  void Update() override;
  void LateUpdate() override;

  void OpenFullMap();
  void CloseFullMap();
  void ToggleFullMap();
  void ToggleNorthUp();

  /// Looks for the objects to mark (done twice a second).
  void Find();

  /// What the maps show now (for tests).
  const std::vector<Mark>& marks() const { return marks_; }
  const std::vector<Vector3>& way() const { return way_; }
  /// Degrees the corner map is turned (counter-clockwise on the screen).
  float cornerTurn() const { return turn_; }

 private:
  /// The marks of this frame, from the objects Find last tracked.
  void Collect();
  void Plan(const Vector3& car);
  void Lay(View& view, const Vector3& car, float heading, float turn);

  std::vector<std::pair<MapMark, Ref<GameObject>>> tracked_;
  float collectedAt_ = -1000;
  std::vector<Mark> marks_;
  std::vector<Vector3> way_;
  Vector3 wayTo_;
  bool hasGoal_ = false;
  float plannedAt_ = -1000;
  float turn_ = 0;
};

}  // namespace kb::content
