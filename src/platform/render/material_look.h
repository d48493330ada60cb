#pragma once
// Inside the renderer: what a material looks like apart from its colour. Materials that
// look alike in everything but their colour draw together, each piece's colour carried by
// its vertices and the draw's own colour set to white (a grey kerb and a white pavement of
// the same stone texture are one draw).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/material.h"

namespace kb {

struct MaterialLook {
  bool lit = true;
  RenderMode mode = RenderMode::Opaque;
  CullMode cull = CullMode::Back;
  int queue = 2000;
  const Texture* mainTex = nullptr;
  const Texture* emissionMap = nullptr;
  Color emission;
  float st[4] = {1, 1, 0, 0};
  float gloss = 0;

  /// The look of `m`; `withGloss` false when nothing draws the sun's highlight.
  static MaterialLook Of(const Material& m, bool withGloss);
  bool operator==(const MaterialLook& o) const;
};

struct MaterialLookHash {
  size_t operator()(const MaterialLook& l) const;
};

/// Which materials draw together, remembered per material until it changes. Each look has a
/// white material of its own that the shared draws use.
class MaterialLooks {
 public:
  struct Entry {
    uint64_t version = 0;
    /// The look's own material: nullptr when the colour cannot go in the vertices (a
    /// channel over 1, brightening the texture); the material then draws on its own.
    std::shared_ptr<Material> shared;
    Color colour;  ///< the material's colour, for the vertices
  };

  /// At most this many looks and materials are remembered at once.
  static constexpr size_t kMostLooks = 256;
  static constexpr size_t kMostEntries = 8192;

  /// `withGloss`: see MaterialLook::Of (a change of it starts over).
  const Entry& For(const Material& m, bool withGloss);
  /// Forgets every look (their textures with them).
  void Clear();
  size_t lookCount() const { return shared_.size(); }

 private:
  bool withGloss_ = true;
  std::unordered_map<const Material*, Entry> entries_;
  std::unordered_map<MaterialLook, std::shared_ptr<Material>, MaterialLookHash> shared_;
};

/// The colour the vertices carry for `m` ("_Color" x "_TintColor").
Color MaterialColour(const Material& m);

}  // namespace kb
