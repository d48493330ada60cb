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
};

}  // namespace kb
