/*
 * Stores a material as a shader name, render state and three short lists of named properties, one
 * each for colours, textures and floats. Setters add or replace an entry and then call touch,
 * which takes a new version; caches such as MaterialLooks compare that version to see whether
 * their results still hold. Getters look for a set value first, then fall back to the default, and
 * log once for a name that no shader reads.
 */
#include "platform/render/material.h"

#include <cstring>

#include "platform/render/asset_version.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

// Every shader reads the same properties.
constexpr const char* kColorProps[] = {"_Color", "_TintColor", "_EmissionColor"};
constexpr const char* kTextureProps[] = {"_MainTex", "_EmissionMap"};
constexpr const char* kFloatProps[] = {"_Glossiness"};

template <size_t N>
bool Known(const char* const (&list)[N], const std::string& p) {
  for (const char* n : list)
    if (p == n) return true;
  return false;
}

template <class T>
const T* FindProp(const std::vector<std::pair<std::string, T>>& v, const std::string& k) {
  for (auto& [name, val] : v)
    if (name == k) return &val;
  return nullptr;
}

// Replaces the value in place or appends it, so a name occurs at most once per list and FindProp's
// first match is the only one.
template <class T>
void SetProp(std::vector<std::pair<std::string, T>>& v, const std::string& k, T val) {
  for (auto& [name, old] : v)
    if (name == k) {
      old = std::move(val);
      return;
    }
  v.emplace_back(k, std::move(val));
}

bool KnownShader(const std::string& s) {
  return s == "Standard" || s == "Unlit";
}

}  // namespace

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
  if (!KnownShader(shader_)) {
    log::WarningOnce("shader:" + shader_, "unknown shader '" + shader_ +
                                              "'; drawing with \"Standard\" (known: \"Standard\", "
                                              "\"Unlit\")");
  }
  touch();
}

// version_ is left out of the copy on purpose of the rule that a version belongs to one material's
// state: the copy takes its own through touch. A new member must be added both here and in
// operator=.
Material::Material(const Material& o)
    : shader_(o.shader_),
      name_(o.name_),
      colors_(o.colors_),
      textures_(o.textures_),
      floats_(o.floats_),
      texScale_(o.texScale_),
      texOffset_(o.texOffset_),
      mode_(o.mode_),
      cull_(o.cull_),
      queue_(o.queue_) {
  touch();
}

Material& Material::operator=(const Material& o) {
  // Assigning a material to itself changes nothing, so it keeps its version and caches stay valid.
  if (this != &o) {
    shader_ = o.shader_;
    name_ = o.name_;
    colors_ = o.colors_;
    textures_ = o.textures_;
    floats_ = o.floats_;
    texScale_ = o.texScale_;
    texOffset_ = o.texOffset_;
    mode_ = o.mode_;
    cull_ = o.cull_;
    queue_ = o.queue_;
    touch();
  }
  return *this;
}

void Material::touch() {
  version_ = NextAssetVersion();
}

void Material::setShader(std::string s) {
  if (!KnownShader(s))
    log::WarningOnce("shader:" + s, "unknown shader '" + s + "'; drawing with \"Standard\"");
  // An unknown name is stored as given; MaterialLook::Of treats everything but "Unlit" as lit.
  shader_ = std::move(s);
  touch();
}

void Material::setMainTextureScale(Vector2 s) {
  texScale_ = s;
  touch();
}

void Material::setMainTextureOffset(Vector2 o) {
  texOffset_ = o;
  touch();
}

Color Material::GetColor(const std::string& p) const {
  if (const Color* c = FindProp(colors_, p)) return *c;
  if (p == "_Color" || p == "_TintColor") return Color::white();
  if (p == "_EmissionColor") {
    // The emission default depends on the map: with a non-null "_EmissionMap" and no colour set it
    // is white, so the map shows unchanged, and otherwise black. Setting the map to null brings
    // black back.
    auto* map = FindProp(textures_, std::string("_EmissionMap"));
    return (map && *map) ? Color::white() : Color::black();
  }
  log::ErrorOnce("matcolor:" + name_ + ":" + p,
                 "material '" + name_ + "' has no colour property '" + p + "'");
  return Color::black();
}

void Material::SetColor(const std::string& p, const Color& c) {
  SetProp(colors_, p, c);
  touch();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
  if (auto* t = FindProp(textures_, p)) return *t;
  // A known texture that was never set is a normal case and gives null without a log line.
  if (!Known(kTextureProps, p))
    log::ErrorOnce("mattex:" + name_ + ":" + p,
                   "material '" + name_ + "' has no texture property '" + p + "'");
  return nullptr;
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) {
  SetProp(textures_, p, std::move(t));
  touch();
}

float Material::GetFloat(const std::string& p) const {
  if (const float* f = FindProp(floats_, p)) return *f;
  if (!Known(kFloatProps, p))
    log::ErrorOnce("matfloat:" + name_ + ":" + p,
                   "material '" + name_ + "' has no float property '" + p + "'");
  return 0.0f;
}

void Material::SetFloat(const std::string& p, float v) {
  SetProp(floats_, p, v);
  touch();
}

bool Material::HasProperty(const std::string& p) const {
  return Known(kColorProps, p) || Known(kTextureProps, p) || Known(kFloatProps, p) || IsSet(p);
}

// Tests for an entry, not its value: a texture set to null or a float set to 0 still counts as
// set.
bool Material::IsSet(const std::string& p) const {
  return FindProp(colors_, p) || FindProp(textures_, p) || FindProp(floats_, p);
}

void Material::setRenderMode(RenderMode m) {
  mode_ = m;
  touch();
}

void Material::setCullMode(CullMode c) {
  cull_ = c;
  touch();
}

int Material::renderQueue() const {
  // A negative queue_ means automatic, so setRenderQueue(-1) returns to the mode's default.
  // Additive counts as transparent here and gets 3000.
  if (queue_ >= 0) return queue_;
  return mode_ == RenderMode::Opaque ? 2000 : 3000;
}

void Material::setRenderQueue(int q) {
  queue_ = q;
  touch();
}

}  // namespace kb
