/*
 * Makes the meshes and materials that one kit car template shares among its copies. The car's
 * large parts come from the car mesh makers, while the gauge parts and the materials are made by
 * the small helpers here, with sizes in metres. The KitArt constructor gathers them in its
 * initialisers, then finishes the two blended materials in its body, because those need render
 * settings beyond a colour.
 */
#include "content/kit/kit_art.h"

#include "content/car/car_meshes.h"
#include "content/car/rim_painter.h"
#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

std::shared_ptr<Material> Plain(const char* shader, const char* name, Color c) {
  auto m = std::make_shared<Material>(shader, name);
  m->setColor(c);
  return m;
}

/// The kit car's wheel face: six split spokes in dark metal round a capped hub.
std::shared_ptr<Material> Rim() {
  RimStyle style;
  style.spokes = 6;
  style.splitSpokes = true;
  style.centreCap = true;
  style.metal = {0.62f, 0.64f, 0.68f, 1};
  style.dark = {0.08f, 0.08f, 0.09f, 1};
  // White leaves the painted rim texture's own colours untinted.
  auto m = Plain("Standard", "KitRim", Color::white());
  m->setMainTexture(DrawRim(style, "KitRim"));
  return m;
}

std::shared_ptr<Mesh> Dial() {
  MeshBuilder b(1);
  // Standing on its back face, the cap toward the driver.
  b.Cylinder(0, Placement({0, 0, 0}, Quaternion::Euler(-90, 0, 0)), 0.055f, 0.006f, 24);
  return b.Build("KitDial");
}

std::shared_ptr<Mesh> Needle() {
  MeshBuilder b(1);
  // The bar is 0.048 long and centred at z = 0.021, so it runs from -0.003 to 0.045: a short tail
  // behind the pivot and a tip inside the dial's 0.055 radius.
  b.Box(0, Placement({0, 0, 0.021f}), {0.005f, 0.003f, 0.048f});
  return b.Build("KitNeedle");
}

std::shared_ptr<Mesh> Binnacle() {
  MeshBuilder b(1);
  // The depth puts the front face at z = -0.035, and AddGauge sets the dials at -0.036, just proud
  // of it. Change the two together or the dials sink into the box.
  b.Box(0, Placement({0, 0, 0}), {0.34f, 0.14f, 0.07f});
  return b.Build("KitBinnacle");
}

}  // namespace

KitArt::KitArt()
    : shell(MakeCarShell()),
      wheel(MakeWheelMesh()),
      lens(MakeBeaconLensMesh()),
      interior(MakeCarInterior()),
      steeringWheel(MakeSteeringWheelMesh()),
      dial(Dial()),
      needle(Needle()),
      binnacle(Binnacle()),
      shellMats{Plain("Standard", "KitPaint", {0.1f, 0.35f, 0.8f}),
                Plain("Standard", "KitTrim", {0.08f, 0.08f, 0.08f}),
                Plain("Standard", "KitGlass", {0.2f, 0.25f, 0.3f, 0.6f}),
                Plain("Unlit", "KitHeadlight", {1, 1, 0.9f}),
                Plain("Unlit", "KitTaillight", {0.22f, 0.02f, 0.02f})},
      wheelMats{Plain("Standard", "KitTyre", {0.05f, 0.05f, 0.05f}), Rim()},
      interiorMat(Plain("Standard", "KitInterior", {0.18f, 0.17f, 0.16f})),
      dialMat(Plain("Unlit", "KitDial", {0.04f, 0.05f, 0.07f})),
      needleMat(Plain("Unlit", "KitNeedle", {1, 0.45f, 0.1f})),
      mixer(AudioMixer::CreateDefault()) {
  backLight = Plain("Unlit", "KitBackLight", {1, 1, 1});
  backLight->SetColor("_TintColor", {1, 0.08f, 0.05f, 0.5f});
  backLight->setRenderMode(RenderMode::Additive);
  backLight->setCullMode(CullMode::Off);
  // The 0.6 alpha takes effect through the Transparent mode set below.
  skid = Plain("Unlit", "KitSkid", {0.04f, 0.04f, 0.04f, 0.6f});
  skid->setRenderMode(RenderMode::Transparent);
  skid->setCullMode(CullMode::Off);  // marks laid reversing face down
}

}  // namespace kb::content
