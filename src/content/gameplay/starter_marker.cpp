/*
 * Builds the marker over a job starter from generated meshes. The job kind picks the colour, the
 * title and the icon's shape; the colour goes into two unlit materials, an additive glow for the
 * column and a plain paint shared by the ring and the icon. All three pieces hang under one
 * "Marker" object below the trigger zone, so they move with it. Only the ring's size depends on
 * the trigger's radius.
 */
#include "content/gameplay/starter_marker.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/gameplay/face_camera.h"
#include "content/world/mesh_builder.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

namespace {

/// The column of light over the icon: tall enough to stand over the buildings.
constexpr float kColumnBase = 8.0f, kColumnHeight = 45.0f, kColumnRadius = 1.1f;
/// The icon's middle above the ground, and its size.
constexpr float kIconHeight = 5.0f, kIconSize = 3.2f;
/// The ring's width on the ground.
constexpr float kRingWidth = 0.8f;

/// The kind's icon drawn in the XY plane facing +Z, about kIconSize across, centred.
std::shared_ptr<Mesh> IconMesh(JobKind kind) {
  MeshBuilder b(1);
  const float s = kIconSize;
  switch (kind) {
    case JobKind::Checkpoints:  // a chequered flag on its pole
      b.Box(0, Placement({-0.45f * s, 0, 0}), {0.12f * s, s, 0.12f * s});
      // Of the 3 by 2 cells only those with an even i + j get a block: (0,0), (1,1) and (2,0).
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
          if ((i + j) % 2 == 0)
            b.Box(0, Placement({-0.3f * s + 0.25f * s * i, 0.35f * s - 0.25f * s * j, 0}),
                  {0.25f * s, 0.25f * s, 0.08f * s});
      // The sheet behind the squares is half their thickness (0.04 against 0.08 of the size), so
      // they stand out on both faces although everything has one colour.
      b.Box(0, Placement({0.0f, 0.22f * s, 0}), {0.75f * s, 0.5f * s, 0.04f * s});
      break;
    case JobKind::TimedCheckpoints:  // a stopwatch: a ring, its crown and two hands
      for (int i = 0; i < 16; ++i) {
        // Each block is turned by its own angle, so its long side follows the ring. Blocks sit
        // about 0.157 of the size apart (2 pi * 0.4 / 16) and are 0.18 long, so they overlap and
        // leave no gaps. The angle is in radians for cos and sin, and 57.29578 turns it into
        // degrees for Euler.
        const float a = i * 6.2831853f / 16;
        b.Box(0,
              Placement({0.4f * s * std::cos(a), 0.4f * s * std::sin(a), 0},
                        Quaternion::Euler(0, 0, a * 57.29578f)),
              {0.1f * s, 0.18f * s, 0.1f * s});
      }
      b.Box(0, Placement({0, 0.52f * s, 0}), {0.18f * s, 0.12f * s, 0.1f * s});
      b.Box(0, Placement({0, 0.14f * s, 0}), {0.07f * s, 0.3f * s, 0.08f * s});
      b.Box(0, Placement({0.1f * s, 0, 0}), {0.22f * s, 0.07f * s, 0.08f * s});
      break;
    case JobKind::PickDrop:  // a passenger: head and body
      b.Ball(0, Placement({0, 0.32f * s, 0}), 0.17f * s, 6, 10);
      b.Box(0, Placement({0, -0.15f * s, 0}), {0.42f * s, 0.6f * s, 0.2f * s});
      break;
    case JobKind::Chase:  // a car from the side: body, cabin, wheels
      b.Box(0, Placement({0, -0.05f * s, 0}), {0.95f * s, 0.25f * s, 0.2f * s});
      b.Box(0, Placement({-0.05f * s, 0.17f * s, 0}), {0.5f * s, 0.22f * s, 0.2f * s});
      for (int side = -1; side <= 1; side += 2)
        b.Wheel(0, 0, Placement({side * 0.3f * s, -0.2f * s, 0}, 90), 0.12f * s, 0.22f * s, 10);
      break;
  }
  return b.Build("StarterIcon");
}

struct MarkerArt {
  std::shared_ptr<Mesh> column, icon;
  std::shared_ptr<Material> glow, paint;
};

// Makes new meshes and materials on each call, so markers of the same kind share none of them.
MarkerArt ArtOf(JobKind kind) {
  MarkerArt a;
  {
    const Color c = JobColor(kind);
    a.glow = std::make_shared<Material>("Unlit", std::string("StarterGlow") + JobTitle(kind));
    // The base colour is black, so the column's light comes from the emission at 0.8 of the kind's
    // colour: orange's full red gives 0.8.
    a.glow->setColor(Color::black());
    a.glow->setRenderMode(RenderMode::Additive);
    a.glow->setCullMode(CullMode::Off);
    a.glow->SetColor("_EmissionColor", {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1});
    a.paint = std::make_shared<Material>("Unlit", std::string("StarterPaint") + JobTitle(kind));
    a.paint->setColor(c);
    a.paint->setCullMode(CullMode::Off);
    MeshBuilder m(1);
    // Starts at 8, clear of the icon, whose tallest shape, the stopwatch, ends near 6.9 (5 + 0.58
    // * 3.2).
    m.Cylinder(0, Placement({0, kColumnBase, 0}), kColumnRadius, kColumnHeight, 14, false);
    a.column = m.Build("StarterColumn");
    a.icon = IconMesh(kind);
  }
  return a;
}

// The band lies inside `radius`: its outer edge is the trigger's and its inner edge 0.8 nearer the
// centre, so `radius` must be larger than kRingWidth.
std::shared_ptr<Mesh> RingMesh(float radius) {
  std::shared_ptr<Mesh> mesh;
  {
    std::vector<Vector3> outer, inner;
    const int n = 48;
    // Runs to n inclusive: the 49th point repeats the first angle and closes the ring.
    for (int i = 0; i <= n; ++i) {
      const float a = i * 6.2831853f / n;
      const Vector3 dir{std::sin(a), 0, std::cos(a)};
      outer.push_back(dir * radius);
      inner.push_back(dir * (radius - kRingWidth));
    }
    MeshBuilder b(1);
    b.Band(0, outer, inner, 0.03f, 1.0f, 0, -1, false);
    mesh = b.Build("StarterRing");
  }
  return mesh;
}

void Draw(GameObject& g, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  g.AddComponent<MeshFilter>(std::move(mesh));
  auto& r = g.AddComponent<MeshRenderer>();
  r.setSharedMaterials({std::move(material)});
  r.castShadows = false;
}

}  // namespace

Color JobColor(JobKind kind) {
  switch (kind) {
    case JobKind::Checkpoints:
      return Color::rgb8(70, 220, 110);
    case JobKind::TimedCheckpoints:
      return Color::rgb8(255, 150, 40);
    case JobKind::PickDrop:
      return Color::rgb8(70, 150, 255);
    case JobKind::Chase:
      return Color::rgb8(240, 60, 70);
  }
  // Reached only by a value outside the four kinds.
  return Color::white();
}

// The title also ends the names of the marker's materials, so rewording it renames them.
const char* JobTitle(JobKind kind) {
  switch (kind) {
    case JobKind::Checkpoints:
      return "Checkpoints";
    case JobKind::TimedCheckpoints:
      return "Timed run";
    case JobKind::PickDrop:
      return "Pick N Drop";
    case JobKind::Chase:
      return "Car chase";
  }
  return "";
}

void AddStarterMarker(Engine& e, GameObject& zone, JobKind kind, float radius) {
  const MarkerArt art = ArtOf(kind);
  auto& marker = e.CreateObject("Marker", &zone.transform());
  Draw(e.CreateObject("Ring", &marker.transform()), RingMesh(radius), art.paint);
  Draw(e.CreateObject("Column", &marker.transform()), art.column, art.glow);
  auto& icon = e.CreateObject("Icon", &marker.transform());
  icon.transform().setLocalPosition({0, kIconHeight, 0});
  Draw(icon, art.icon, art.paint);
  // Only the icon turns: it is nearly flat and would be a thin line from the side, while the ring
  // and column look alike from all round.
  icon.AddComponent<FaceCamera>();
}

}  // namespace kb::content
