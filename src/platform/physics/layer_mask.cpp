/*
 * Holds two tables shared by every caller, the layer names and the pairs of layers that ignore
 * each other, and answers lookups from them. Each table is built on first use. GetMask resolves
 * names through NameToLayer, so a mask reflects the names as they stand at the time of the call.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/runtime/log.h"

namespace kb {

namespace {
std::array<std::string, LayerMask::kLayerCount>& names() {
  static std::array<std::string, LayerMask::kLayerCount> table = [] {
    std::array<std::string, LayerMask::kLayerCount> t;
    t[0] = "Default";
    return t;
  }();
  return table;
}

/// Bit b of row a: layers a and b ignore each other (kept symmetric).
std::array<unsigned, LayerMask::kLayerCount>& ignored() {
  static std::array<unsigned, LayerMask::kLayerCount> rows{};
  return rows;
}

bool InRange(int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}
}  // namespace

bool LayerMask::IgnoresCollision(int a, int b) {
  // A layer outside 0..31 ignores nothing. The test also keeps the array index and the shift in
  // range.
  if (!InRange(a) || !InRange(b)) return false;
  return (ignored()[a] >> b) & 1u;
}

void LayerMask::IgnoreCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) {
    log::Error("IgnoreCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must both be in 0..31");
    return;
  }
  // Changes one bit and keeps the rest of the row. Both rows are written so the order of a and b
  // never matters: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
  auto set = [ignore](unsigned& row, int bit) {
    row = ignore ? (row | (1u << bit)) : (row & ~(1u << bit));
  };
  set(ignored()[a], b);
  set(ignored()[b], a);
}

int LayerMask::GetMask(std::initializer_list<std::string> list) {
  int mask = 0;
  for (const std::string& n : list) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      log::ErrorOnce("layer-name:" + n, "LayerMask::GetMask: no layer is named '" + n +
                                            "'; name it with Physics::SetLayerName first");
      continue;
    }
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    mask |= 1 << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& t = names();
  // When two layers share a name, the lower index wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names()[layer];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Error("SetLayerName: layer " + std::to_string(layer) + " is out of range (0..31)");
    return;
  }
  names()[layer] = name;
}

}  // namespace kb
