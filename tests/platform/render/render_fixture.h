#pragma once
// A small scene for render tests: an engine with a headless renderer, a main camera and
// helpers that make cubes and quads.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"
#include "support/log_capture.h"

namespace kb::test {

/// A cube of side `size` centred on the origin, outward faces, uv 0..1 on each face.
inline std::shared_ptr<Mesh> CubeMesh(float size = 1.0f) {
  auto mesh = std::make_shared<Mesh>("Cube");
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<int> tris;
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const float h = size * 0.5f;
  for (const Vector3& n : normals) {
    Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    Vector3 u = Vector3::Cross(n, up);  // so that Cross(up, u) = n: clockwise seen from outside
    int b = static_cast<int>(v.size());
    Vector3 c = n * h;
    v.push_back(c - u * h - up * h);
    v.push_back(c - u * h + up * h);
    v.push_back(c + u * h + up * h);
    v.push_back(c + u * h - up * h);
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  mesh->setVertices(v);
  mesh->setTriangles(tris);
  mesh->RecalculateNormals();
  mesh->setUv(uv);
  return mesh;
}

/// A flat quad of `width` x `length` in the XZ plane facing up (a skid mark, the ground).
inline std::shared_ptr<Mesh> QuadMesh(float width, float length, Vector3 centre = {}) {
  auto mesh = std::make_shared<Mesh>("Quad");
  float w = width * 0.5f, l = length * 0.5f;
  mesh->setVertices({centre + Vector3{w, 0, -l}, centre + Vector3{-w, 0, -l},
                     centre + Vector3{-w, 0, l}, centre + Vector3{w, 0, l}});
  // Seen from above (+Y, looking down, +Z up the screen): 0 bottom-right, 1 bottom-left,
  // 2 top-left, 3 top-right; 1 -> 2 -> 3 turns clockwise.
  mesh->setTriangles({1, 2, 3, 1, 3, 0});
  mesh->RecalculateNormals();
  mesh->setUv({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  return mesh;
}

struct RenderScene {
  Renderer renderer;
  Engine engine;

  RenderScene() {
    engine.services().renderer = &renderer;
    engine.AddModule(&renderer);
  }
  ~RenderScene() { engine.RemoveModule(&renderer); }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
  }

  /// A main camera at `pos` looking at `target`.
  Camera& MainCamera(Vector3 pos = {0, 0, -5}, Vector3 target = {0, 0, 0}) {
    GameObject& go = engine.CreateObject("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition(pos);
    go.transform().LookAt(target);
    return go.AddComponent<Camera>();
  }

  /// A sun shining along `dir`.
  Light& Sun(Vector3 dir = {0.3f, -0.8f, 0.5f}) {
    GameObject& go = engine.CreateObject("Sun");
    go.transform().setRotation(Quaternion::LookRotation(dir.normalized()));
    return go.AddComponent<Light>();
  }

  GameObject& Object(const std::string& name, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Material> mat, Vector3 pos = {}, Transform* parent = nullptr) {
    GameObject& go = engine.CreateObject(name, parent);
    go.transform().setPosition(pos);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(mat));
    return go;
  }
};

/// Stands in for the UI: hands the renderer a screen batch during each frame's render.
struct ScreenStub : Module {
  Renderer& renderer;
  ScreenBatch batch;
  explicit ScreenStub(Renderer& r) : renderer(r) {}
  void Render() override { renderer.SubmitScreen(batch); }
};

}  // namespace kb::test
