#include "content/kit/kit_cabin.h"

#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

namespace {

MeshRenderer& Draw(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
  go.AddComponent<MeshFilter>(std::move(mesh));
  MeshRenderer& r = go.AddComponent<MeshRenderer>(std::move(m));
  r.castShadows = false;
  return r;
}

// A dial on the binnacle's face with its needle's pivot just in front of it. The gearbox
// sets the pivot's local rotation to Euler(a, -90, 0): a turn about the dial's axis, which
// sweeps the bar clockwise as the driver sees it for a more negative a. At a = 0 the bar
// points to the lower left of the dial, where the scale starts.
GameObject& AddGauge(Engine& e, Transform& binnacle, const char* name, float x, const KitArt& art) {
  GameObject& dial = e.CreateObject(name, &binnacle);
  dial.transform().setLocalPosition({x, 0, -0.036f});
  Draw(dial, art.dial, art.dialMat);
  GameObject& pivot = e.CreateObject("Needle", &dial.transform());
  pivot.transform().setLocalPosition({0, 0, -0.009f});
  pivot.transform().setLocalRotation(Quaternion::Euler(0, -90, 0));
  GameObject& bar = e.CreateObject("Bar", &pivot.transform());
  // In the pivot's frame at rest (a yaw of -90 about the dial), the dial's lower left is
  // (0, -1, 1) / sqrt 2.
  bar.transform().setLocalRotation(Quaternion::LookRotation(Vector3(0, -1, 1), Vector3(1, 0, 0)));
  Draw(bar, art.needle, art.needleMat);
  return pivot;
}

}  // namespace

KitCabin AddKitCabin(Engine& e, Transform& root, const KitArt& art) {
  KitCabin out;
  GameObject& cabin = e.CreateObject("Cabin", &root);
  Draw(cabin, art.interior, art.interiorMat);
  out.cabin = &cabin;
  // The driver sits on the left; the column leans back towards the driver's chest.
  GameObject& wheel = e.CreateObject("SteeringWheel", &cabin.transform());
  wheel.transform().setLocalPosition({-0.38f, 1.0f, 0.62f});
  wheel.transform().setLocalRotation(Quaternion::Euler(-62, 0, 0));
  Draw(wheel, art.steeringWheel, art.shellMats[1]);
  out.steeringWheel = &wheel.transform();
  // On the dashboard's top behind the wheel, seen through the rim.
  GameObject& binnacle = e.CreateObject("Binnacle", &cabin.transform());
  binnacle.transform().setLocalPosition({-0.38f, 1.08f, 0.78f});
  binnacle.transform().setLocalRotation(Quaternion::Euler(-10, 0, 0));
  Draw(binnacle, art.binnacle, art.interiorMat);
  out.speedNeedle = &AddGauge(e, binnacle.transform(), "Speedometer", -0.08f, art);
  out.revNeedle = &AddGauge(e, binnacle.transform(), "RevCounter", 0.08f, art);
  return out;
}

}  // namespace kb::content
