/*
 * Tracks live textures by id, so code holding only an id can reach the object. Construction enters
 * a texture in the table and destruction removes it. A filter or wrap mode that really changes
 * takes a new version.
 */
#include "platform/render/texture.h"

#include <unordered_map>

#include "platform/render/asset_version.h"

namespace kb {
namespace {

struct Registry {
  std::unordered_map<TextureId, Texture*> live;
  TextureId next = 0;
};

Registry& registry() {
  // Built during the first texture's construction at the latest, so it outlives textures with
  // static lifetime.
  static Registry r;
  return r;
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {
  Registry& r = registry();
  // Incremented before use, so the first id is 1 and 0 stays plain white.
  id_ = ++r.next;
  r.live.emplace(id_, this);
  version_ = NextAssetVersion();
}

Texture::~Texture() {
  registry().live.erase(id_);
}

void Texture::setFilterMode(FilterMode f) {
  if (f != filter_) {
    filter_ = f;
    touch();
  }
}

void Texture::setWrapMode(WrapMode w) {
  if (w != wrap_) {
    wrap_ = w;
    touch();
  }
}

void Texture::touch() {
  version_ = NextAssetVersion();
}

Texture* Texture::Find(TextureId id) {
  if (id == 0) return nullptr;
  auto& live = registry().live;
  auto it = live.find(id);
  return it == live.end() ? nullptr : it->second;
}

size_t Texture::LiveCount() {
  return registry().live.size();
}

size_t Texture::LiveCpuBytes() {
  size_t n = 0;
  for (auto& [id, t] : registry().live) n += t->cpuBytes();
  return n;
}

}  // namespace kb
