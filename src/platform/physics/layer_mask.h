#pragma once
// Layers 0..31 and masks of them. Layer names are project settings shared by every
// scene (set once at start-up with Physics::SetLayerName); layer 0 is "Default".

#include <initializer_list>
#include <string>

namespace kb {

struct LayerMask {
  /// One bit per layer (bit n = layer n).
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  /// Every layer.
  static constexpr int kEverything = ~0;
  static constexpr int kLayerCount = 32;

  /// Mask of the named layers. An unknown name is logged once and contributes nothing.
  static int GetMask(std::initializer_list<std::string> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string(names)...});
  }
  /// Layer index of a name, or -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  /// Name of a layer, or "" when it has none (or the index is out of range).
  static std::string LayerToName(int layer);
  /// Names a layer (0..31). An index out of range is logged and ignored; an empty name
  /// clears it.
  static void SetLayerName(int layer, const std::string& name);

  /// Whether colliders on layers a and b pass through each other and never report a
  /// trigger or collision call (a project setting like the names; default: they meet).
  static bool IgnoresCollision(int a, int b);
  /// Sets whether layers a and b ignore each other. Indices out of range are logged and
  /// ignored. Pairs already touching keep touching until they part.
  static void IgnoreCollision(int a, int b, bool ignore = true);
};

}  // namespace kb
