#pragma once
// A camera: what part of the world is drawn, and where to (the screen or a texture).
// The main camera is the enabled camera on the active object tagged "MainCamera".
// Cameras draw in order of `depth`; those with a target texture draw before the screen.

#include <memory>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class Engine;
class Renderer;
class RenderTexture;

enum class CameraClear {
  Skybox,      ///< the sky's gradient (and sun disc)
  SolidColor,  ///< backgroundColor
  DepthOnly,   ///< keep the colours below (an overlay camera)
  Nothing,
};

/// Part of the target, in 0..1 of its width and height (origin bottom-left).
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  ~Camera() override;
  const char* typeName() const override { return "Camera"; }

  /// Vertical field of view, degrees (1..179).
  float fieldOfView = 60.0f;
  /// Metres; 0 < near < far.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the view's height in metres when orthographic.
  float orthographicSize = 5.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  /// Draw into this texture instead of the screen (a minimap).
  std::shared_ptr<RenderTexture> targetTexture;
  float depth = 0.0f;
  /// Bit i set: draws objects on layer i.
  uint32_t cullingMask = 0xffffffffu;
  ViewportRect rect;

  /// The main camera of this engine, or nullptr.
  static Camera* main(const Engine& engine);

  /// Pixel size of what it draws into (its rect of the target or of the screen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  /// Projection with the given far plane (the renderer may pull it in to the draw distance).
  Matrix4x4 projectionMatrix(float farPlane) const;
  Matrix4x4 projectionMatrix() const { return projectionMatrix(farClipPlane); }
  /// x, y in pixels of its target (origin bottom-left); z = metres in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// x, y in 0..1 of its rect; z = metres in front of the camera.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// The ray through a pixel: origin on the near plane and unit direction.
  void ScreenPointToRay(const Vector2& pixel, Vector3& origin, Vector3& direction) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* registeredWith_ = nullptr;
};

}  // namespace kb
