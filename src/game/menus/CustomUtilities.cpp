/*
 * Collects objects from a subtree and shuffles object lists. The three searches share the
 * recursive Walk and differ in the test that their callback applies. Randomize is independent of
 * them and works on a copy of its input.
 */
#include "game/menus/CustomUtilities.h"

#include <functional>

#include "platform/ui/rect_transform.h"

namespace kb::game {

namespace {
void Walk(GameObject& obj, bool includeInactive, const std::function<void(GameObject&)>& visit) {
  // An inactive object ends the walk for its whole branch, so an inactive starting object gives an
  // empty result.
  if (!includeInactive && !obj.activeInHierarchy()) return;
  visit(obj);
  for (Transform* child : obj.transform().children())
    Walk(child->gameObject(), includeInactive, visit);
}
}  // namespace

CustomUtilities::Objects CustomUtilities::FindSceneObjectsInChilderenWithTag(
    GameObject& _parent, const std::string& _tag, bool includeInactive) {
  Objects out;
  Walk(_parent, includeInactive, [&](GameObject& o) {
    if (o.CompareTag(_tag)) out.emplace_back(o);
  });
  return out;
}

CustomUtilities::Objects CustomUtilities::FindSceneObjectsInChilderenWithName(
    GameObject& _parent, const std::string& _name, bool includeInactive) {
  Objects out;
  Walk(_parent, includeInactive, [&](GameObject& o) {
    if (o.name() == _name) out.emplace_back(o);
  });
  return out;
}

CustomUtilities::Objects CustomUtilities::FindUIObjectsInChilderenWithName(GameObject& _parent,
                                                                           const std::string& _name,
                                                                           bool includeInactive) {
  // UI objects are gathered whatever their name, because the log line reports their total; the
  // name is tested afterwards.
  std::vector<GameObject*> rects;
  Walk(_parent, includeInactive, [&](GameObject& o) {
    if (o.GetComponent<RectTransform>()) rects.push_back(&o);
  });
  log::Info(std::to_string(rects.size()) + " RECT TRANSFORMS in " + _parent.name());
  Objects out;
  for (GameObject* o : rects)
    if (o->name() == _name) out.emplace_back(*o);
  return out;
}

CustomUtilities::Objects CustomUtilities::Randomize(const Objects& input) {
  Objects list = input;
  // Sized up front because the loop writes by index; an empty input skips the loop and returns an
  // empty list.
  Objects result(input.size());
  Random rng = Random::FromTick();
  size_t i = 0;
  while (!list.empty()) {
    // Each turn moves one random element into the next slot of the result, and erasing it keeps
    // the same entry from being drawn twice. For {A, B, C} and k = 1, B goes to slot 0 and {A, C}
    // remains.
    const int k = rng.Range(0, static_cast<int>(list.size()));
    result[i] = list[k];
    list.erase(list.begin() + k);
    ++i;
  }
  return result;
}

}  // namespace kb::game
