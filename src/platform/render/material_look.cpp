/*
 * Works out which materials can share one draw. MaterialLook gathers what affects drawing except
 * the base colour, and serves as the key to a map of white clones, one per look.
 * MaterialLooks::For keeps a second map by material address, and redoes an entry only when the
 * material's version differs. Callers put the entry's colour in the vertices and draw with the
 * shared clone.
 */
#include "platform/render/material_look.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace kb {

Color MaterialColour(const Material& m) {
  return m.color() * m.GetColor("_TintColor");
}

MaterialLook MaterialLook::Of(const Material& m, bool withGloss) {
  MaterialLook l;
  l.lit = m.shader() != "Unlit";
  l.mode = m.renderMode();
  l.cull = m.cullMode();
  l.queue = m.renderQueue();
  l.mainTex = m.mainTexture().get();
  l.emissionMap = m.GetTexture("_EmissionMap").get();
  l.emission = m.GetColor("_EmissionColor");
  l.st[0] = m.mainTextureScale().x;
  l.st[1] = m.mainTextureScale().y;
  l.st[2] = m.mainTextureOffset().x;
  l.st[3] = m.mainTextureOffset().y;
  // Gloss stays 0 when no highlight is drawn, so materials that differ only in glossiness still
  // share a look.
  if (withGloss && l.lit && m.IsSet("_Glossiness")) l.gloss = m.GetFloat("_Glossiness");
  return l;
}

bool MaterialLook::operator==(const MaterialLook& o) const {
  return lit == o.lit && mode == o.mode && cull == o.cull && queue == o.queue &&
         mainTex == o.mainTex && emissionMap == o.emissionMap && emission.r == o.emission.r &&
         emission.g == o.emission.g && emission.b == o.emission.b &&
         std::equal(std::begin(st), std::end(st), std::begin(o.st)) && gloss == o.gloss;
}

// st is compared by operator== but not hashed: looks that differ only in tiling collide, yet stay
// separate keys. Anything hashed here must also be compared there, or equal looks could hash
// apart.
size_t MaterialLookHash::operator()(const MaterialLook& l) const {
  size_t h = std::hash<const void*>()(l.mainTex);
  auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(l.emissionMap));
  mix(static_cast<size_t>(l.mode) * 7 + static_cast<size_t>(l.cull) * 3 + (l.lit ? 1 : 0));
  mix(std::hash<int>()(l.queue));
  mix(std::hash<float>()(l.gloss));
  mix(std::hash<float>()(l.emission.r + 2 * l.emission.g + 4 * l.emission.b));
  return h;
}

const MaterialLooks::Entry& MaterialLooks::For(const Material& m, bool withGloss) {
  if (withGloss != withGloss_) {
    Clear();
    withGloss_ = withGloss;
  }
  // Materials made and dropped by the thousand (a copy per piece), or one whose glow
  // changes every frame (a new look each time), must not pile up here: past a bound it
  // all starts over (the batches keep the looks they draw with).
  if (entries_.size() > kMostEntries || shared_.size() > kMostLooks) Clear();
  Entry& e = entries_[&m];
  // Version 0 marks an entry that operator[] has just created.
  if (e.version == m.version() && e.version != 0) return e;
  e.version = m.version();
  e.colour = MaterialColour(m);
  const Color& c = e.colour;
  // The product is tested, not its factors: "_Color" 2 with "_TintColor" 0.5 gives 1 and fits,
  // while 1.5 with white does not. NaN fails as well.
  const bool fits =
      c.r >= 0 && c.g >= 0 && c.b >= 0 && c.a >= 0 && c.r <= 1 && c.g <= 1 && c.b <= 1 && c.a <= 1;
  e.shared = nullptr;
  if (!fits) return e;
  auto [it, made] = shared_.try_emplace(MaterialLook::Of(m, withGloss));
  if (made) {
    // The clone also holds the textures, so the raw pointers in its key cannot come to mean a new
    // texture at a freed address.
    it->second = m.Clone();
    it->second->setColor(Color::white());
    it->second->SetColor("_TintColor", Color::white());
  }
  e.shared = it->second;
  return e;
}

void MaterialLooks::Clear() {
  entries_.clear();
  shared_.clear();
}

}  // namespace kb
