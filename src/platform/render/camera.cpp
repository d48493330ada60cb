/*
 * Turns a camera's settings and transform into view and projection matrices, and converts between
 * world points and pixels with them. Sizes come from the target texture when there is one,
 * otherwise from Screen, and are then cut down by `rect`. The component joins the engine's
 * renderer when enabled and leaves it when disabled or destroyed.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/tags.h"

namespace kb {

Camera::~Camera() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

Camera* Camera::main(const Engine& engine) {
  Engine& e = const_cast<Engine&>(engine);
  // With a renderer, its answer is final, even nullptr. The tag search serves engines running
  // without one.
  if (Renderer* r = e.services().renderer) return r->mainCamera();
  GameObject* go = e.FindWithTag(tag::kMainCamera);
  if (!go) return nullptr;
  for (Camera* c : go->GetComponents<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width() : Screen::width();
  // Rounds to the nearest pixel: half of 1281 gives 641. The minimum of 1 keeps aspect() from
  // dividing by zero.
  return std::max(1, static_cast<int>(w * std::clamp(rect.width, 0.0f, 1.0f) + 0.5f));
}

int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height() : Screen::height();
  return std::max(1, static_cast<int>(h * std::clamp(rect.height, 0.0f, 1.0f) + 0.5f));
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix(float farPlane) const {
  // Keeps 0 < near < far whatever the fields hold, since equal planes would make the projection
  // divide by zero.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farPlane, n + 1e-3f);
  if (orthographic) {
    float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
    return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
  }
  return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Matrix4x4 view = worldToCameraMatrix();
  Vector3 v = view.MultiplyPoint(world);
  Matrix4x4 proj = projectionMatrix();
  // Project without the divide-by-zero of points on the camera plane.
  float x = proj.m[0][0] * v.x + proj.m[2][0] * v.z + proj.m[3][0];
  float y = proj.m[1][1] * v.y + proj.m[2][1] * v.z + proj.m[3][1];
  // In perspective the divisor is the depth in front of the camera; an orthographic view has none.
  float w = orthographic ? 1.0f : v.z;
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  // Maps -1..1 to 0..1. Behind the camera z is negative and x and y come out flipped, so callers
  // need to check z before using them.
  return {(x / w) * 0.5f + 0.5f, (y / w) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 vp = WorldToViewportPoint(world);
  int tw = targetTexture ? targetTexture->width() : Screen::width();
  int th = targetTexture ? targetTexture->height() : Screen::height();
  return {rect.x * tw + vp.x * pixelWidth(), rect.y * th + vp.y * pixelHeight(), vp.z};
}

void Camera::ScreenPointToRay(const Vector2& pixel, Vector3& origin, Vector3& direction) const {
  int tw = targetTexture ? targetTexture->width() : Screen::width();
  int th = targetTexture ? targetTexture->height() : Screen::height();
  // Undoes the viewport mapping: across a full 1280-pixel width, pixel 0 gives -1, 640 gives 0 and
  // 1280 gives 1.
  float nx = ((pixel.x - rect.x * tw) / pixelWidth()) * 2.0f - 1.0f;
  float ny = ((pixel.y - rect.y * th) / pixelHeight()) * 2.0f - 1.0f;
  const Transform& t = transform();
  float n = std::max(nearClipPlane, 1e-4f);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    origin = t.TransformPoint({nx * w, ny * h, n});
    direction = t.forward().normalized();
    return;
  }
  // Half the view's height at one metre of depth: a 60 degree field gives about 0.577.
  float ty = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  Vector3 local{nx * ty * aspect(), ny * ty, 1.0f};
  direction = t.TransformDirection(local).normalized();
  // Slanted rays travel further to reach the near plane. For local (1,0,1) the unit z is about
  // 0.707, so a near distance of 0.3 needs about 0.424 along the ray.
  origin = t.position() + direction * (n / local.normalized().z);
}

void Camera::OnEnable() {
  if (Renderer* r = engine().services().renderer) r->Add(*this);
}

void Camera::OnDisable() {
  // Leaves the renderer it actually registered with, without asking the engine for its current
  // one.
  if (registeredWith_) registeredWith_->Remove(*this);
}

void Camera::OnDestroy() {
  OnDisable();
}

}  // namespace kb
