#pragma once
// Searches of an object's subtree by tag or name, and shuffling a list of objects.
// Searches walk depth first: the parent first, each object before its children, children
// in their order. Without includeInactive, inactive objects and their subtrees are left out.

#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace kb::game {

class CustomUtilities {
 public:
  using Objects = std::vector<Ref<GameObject>>;

  /// Every object of the subtree, `_parent` included, whose tag is `_tag`.
  static Objects FindSceneObjectsInChilderenWithTag(GameObject& _parent, const std::string& _tag,
                                                    bool includeInactive);
  /// Every object of the subtree whose name is exactly `_name`.
  static Objects FindSceneObjectsInChilderenWithName(GameObject& _parent, const std::string& _name,
                                                     bool includeInactive);
  /// Every UI object (one with a layout rectangle) of the subtree named `_name`; first logs
  /// how many UI rectangles the subtree has ("12 RECT TRANSFORMS in Canvas").
  static Objects FindUIObjectsInChilderenWithName(GameObject& _parent, const std::string& _name,
                                                  bool includeInactive);
  /// A new list of the same objects in random order, from a generator seeded by the
  /// millisecond tick; `input` is left as it was.
  static Objects Randomize(const Objects& input);
};

}  // namespace kb::game
