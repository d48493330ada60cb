#pragma once
// A light. The game uses one directional light, the sun (or the moon at night), which
// shines along its object's forward direction; the sky sets its rotation and colour.

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class Renderer;

enum class LightType { Directional };

class Light : public Component {
 public:
  ~Light() override;
  const char* typeName() const override { return "Light"; }

  LightType type = LightType::Directional;
  Color color = Color::white();
  /// Multiplies the colour; 0..8.
  float intensity = 1.0f;
  /// Casts shadows at the quality levels that have them.
  bool shadows = true;

  /// Direction the light travels (world, unit).
  Vector3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* registeredWith_ = nullptr;
};

}  // namespace kb
