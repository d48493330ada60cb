#pragma once
// Routes the mouse and the fingers to the UI: a press goes to the top-most element under
// the pointer that takes pointer events (a widget on the hit object or on one of its
// ancestors); a widget that is not interactable swallows the press. A scene needs one
// event system object for its UI to react.

#include <map>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_event.h"

namespace kb {

class GameObject;
class UiSystem;

/// One pointer's state in a frame, as the event system reads it from the input.
struct PointerSample {
  int pointerId = -1;  ///< -1 mouse, 0.. fingers
  Vector2 position;
  bool pressed = false;   ///< went down this frame
  bool held = false;      ///< is down
  bool released = false;  ///< came up this frame
};

class EventSystem : public Behaviour {
  KB_BEHAVIOUR(EventSystem)

 public:
  /// Reads the frame's pointers from the input and routes them.
  void Update() override;
  void OnDisable() override;

  /// Routes one frame of pointers (what Update does with the input; tests call it).
  /// A pointer that was down and is missing from `samples` is released where it was.
  void ProcessPointers(const std::vector<PointerSample>& samples);
  /// A press and release at one point at once, as a quick tap (scripted clicks).
  void Tap(Vector2 pixel);

  /// Whether the mouse or any finger is over a UI element that takes raycasts.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;

  /// The selectable last pressed (cleared by a press on nothing selectable).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj) { selected_ = Ref<GameObject>(obj); }

  /// The widget holding each pointer that is down (tests, debugging).
  GameObject* pressTargetOf(int pointerId) const;

 private:
  struct Pointer {
    Vector2 position, pressPosition;
    bool held = false;
    Ref<Component> press;  // handler that took the press
    Ref<Component> hover;  // handler under the pointer
    bool touchedDown = false;
  };
  UiSystem* ui() const;
  void Down(int id, Pointer& p);
  void Move(int id, Pointer& p, Vector2 to);
  void Up(int id, Pointer& p);
  void SetHover(int id, Pointer& p, Component* handler);
  PointerEvent EventFor(int id, const Pointer& p) const;

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace kb
