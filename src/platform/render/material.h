#pragma once
// A material: a shader name and the named properties it draws with.
//
// Shaders: "Standard" (lit by the sun and the sky's ambient, with fog and shadows) and
// "Unlit" (its own colour, with fog). Both read these properties:
//   "_Color"         colour (white)            multiplies the main texture
//   "_TintColor"     colour (white)            a second multiplier (light lenses, decals)
//   "_MainTex"       texture (plain white)     tiled by mainTextureScale / Offset
//   "_EmissionMap"   texture (none)            light the surface gives off itself
//   "_EmissionColor" colour (black; white once an emission map is set)
//   "_Glossiness"    float 0..1 (0)            size and strength of the sun's highlight
// Reading a property the shader does not have logs one error and gives black / 0 / none.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace kb {

enum class RenderMode {
  Opaque,       ///< depth-tested and written, no blending
  Transparent,  ///< alpha blended, drawn after the opaque ones, far to near
  Additive,     ///< added onto what is behind (glows, lamps)
};

enum class CullMode { Back, Off };

class Material {
 public:
  explicit Material(std::string shader = "Standard", std::string name = "");
  /// A copy with the same properties (a renderer's own material is made this way).
  Material(const Material& other);
  Material& operator=(const Material& other);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  void setShader(std::string s);

  /// "_Color".
  Color color() const { return GetColor("_Color"); }
  void setColor(const Color& c) { SetColor("_Color", c); }
  /// "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  /// Tiling and offset of the main texture (and the emission map).
  Vector2 mainTextureScale() const { return texScale_; }
  void setMainTextureScale(Vector2 s);
  Vector2 mainTextureOffset() const { return texOffset_; }
  void setMainTextureOffset(Vector2 o);

  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& c);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float v);
  /// The shader reads it, or it was set on this material.
  bool HasProperty(const std::string& property) const;
  /// Set on this material (not just the shader's default).
  bool IsSet(const std::string& property) const;

  RenderMode renderMode() const { return mode_; }
  void setRenderMode(RenderMode m);
  bool transparent() const { return mode_ != RenderMode::Opaque; }
  void setTransparent(bool on) { setRenderMode(on ? RenderMode::Transparent : RenderMode::Opaque); }
  CullMode cullMode() const { return cull_; }
  void setCullMode(CullMode c);
  /// Draw order: 2000 for opaque, 3000 for transparent, unless set.
  int renderQueue() const;
  void setRenderQueue(int q);

  /// Changes whenever a property changes.
  uint64_t version() const { return version_; }

 private:
  void touch();
  template <class T>
  using Props = std::vector<std::pair<std::string, T>>;

  std::string shader_;
  std::string name_;
  Props<Color> colors_;
  Props<std::shared_ptr<Texture>> textures_;
  Props<float> floats_;
  Vector2 texScale_{1, 1};
  Vector2 texOffset_{0, 0};
  RenderMode mode_ = RenderMode::Opaque;
  CullMode cull_ = CullMode::Back;
  int queue_ = -1;
  uint64_t version_ = 0;
};

}  // namespace kb
