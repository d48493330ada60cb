/*
 * Builds the gate that marks a point on a route and sets copies of it along a chain of poses. Two
 * small textures are computed pixel by pixel and go into the materials of one GateArt, which also
 * holds the two meshes. The template's builder function keeps that object, so the copies share it,
 * and makes the root with its collider and the three children below it. PlaceCheckpoints then
 * instantiates the template once per pose.
 */
#include "content/world/checkpoint_gate.h"

#include <cmath>
#include <vector>

#include "content/world/mesh_builder.h"
#include "game/core/tags.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/scene/engine.h"

namespace kb::content {

namespace {

std::shared_ptr<Texture2D> Chequers() {
  const int w = 64, h = 8;
  auto t = std::make_shared<Texture2D>(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Squares are 4 pixels wide, so the texture holds 16 by 2 of them: pixel (0, 0) is dark and
      // (4, 0) is light. Point filtering below keeps their edges sharp.
      uint8_t v = ((x / 4 + y / 4) % 2) ? 245 : 20;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  t->SetPixels32(px.data());
  t->setFilterMode(FilterMode::Point);
  t->setName("Chequers");
  t->Apply();
  return t;
}

// Bright at the bottom and at both sides, fading upwards: light rising from the road.
std::shared_ptr<Texture2D> Curtain() {
  const int w = 64, h = 64;
  auto t = std::make_shared<Texture2D>(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = (y + 0.5f) / h, u = (x + 0.5f) / w;
      float rise = std::pow(1.0f - v, 2.2f) * 0.8f;
      float edge = std::pow(std::fabs(u - 0.5f) * 2, 6.0f) * 0.6f;
      float stripes = 0.08f * (0.5f + 0.5f * std::sin(v * 40));
      // The sum can pass 1 and is clamped: the bottom corners reach full brightness, while the
      // middle of the bottom edge comes to about 0.84. The stripes fade out towards the top.
      float k = Mathf::Clamp01(rise + edge + stripes * (1 - v));
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = Color::ToByte(k);
      p[3] = 255;
    }
  t->SetPixels32(px.data());
  // Clamping stops filtering from mixing the bright bottom row into the dark top edge.
  t->setWrapMode(WrapMode::Clamp);
  t->setName("GateCurtain");
  t->Apply();
  return t;
}

struct GateArt {
  std::shared_ptr<Mesh> frame, curtain;
  std::shared_ptr<Material> post, banner, glow;
  GateArt() {
    post = std::make_shared<Material>("Standard", "GatePost");
    post->setColor(Color::rgb8(245, 140, 20));
    post->SetFloat("_Glossiness", 0.4f);
    banner = std::make_shared<Material>("Standard", "GateBanner");
    banner->setMainTexture(Chequers());
    glow = std::make_shared<Material>("Unlit", "GateGlow");
    // With a black base only the emission map shows, and in additive mode its dark pixels add
    // nothing. Culling is off so that the single quad is visible from both sides.
    glow->setColor(Color::black());
    glow->setRenderMode(RenderMode::Additive);
    glow->setCullMode(CullMode::Off);
    glow->SetTexture("_EmissionMap", Curtain());
    glow->SetColor("_EmissionColor", {0.2f, 0.85f, 1.0f, 1});

    const float half = gate::kWidth * 0.5f, top = 4.6f;
    // Slot 0 is for the posts and slot 1 for the banner; the material list given to the frame's
    // renderer must keep that order.
    MeshBuilder f(2);
    for (int s = -1; s <= 1; s += 2)
      f.Box(0, Placement({s * half, top * 0.5f, 0}), {0.35f, top, 0.35f}, {1, 1},
            MeshBuilder::kNoBottom);
    f.Box2(1, 1, Placement({0, top + 0.1f, 0}), {gate::kWidth + 0.35f, 0.9f, 0.2f},
           {gate::kWidth + 0.35f, 0.9f}, {1, 1});
    frame = f.Build("GateFrame");
    MeshBuilder c(1);
    // The top edge, at 4.3 m, lies just above the banner's lower edge at 4.25 m, so no gap shows
    // between them.
    c.Quad(0, {-half, 0.05f, 0}, {-half, top - 0.3f, 0}, {half, top - 0.3f, 0}, {half, 0.05f, 0},
           {0, 0, -1}, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    curtain = c.Build("GateCurtain");
  }
};

}  // namespace

Template CheckpointGateTemplate() {
  auto art = std::make_shared<GateArt>();
  return Template("Checkpoint", [art](Engine& e) -> GameObject& {
    GameObject& root = e.CreateObject("Checkpoint");
    BoxCollider& trigger = root.AddComponent<BoxCollider>();
    trigger.setIsTrigger(true);
    // Raising the centre by half the height puts the bottom of the box at the root's own level.
    trigger.setCenter({0, gate::kHeight * 0.5f, 0});
    trigger.setSize({gate::kWidth, gate::kHeight, gate::kDepth});
    GameObject& target = e.CreateObject("ArrowTarget", &root.transform());
    target.setTag(game::tag::kCarArrowTarget);
    target.transform().setLocalPosition({0, 1.2f, 0});
    GameObject& frame = e.CreateObject("Frame", &root.transform());
    frame.AddComponent<MeshFilter>(art->frame);
    frame.AddComponent<MeshRenderer>().setSharedMaterials({art->post, art->banner});
    GameObject& curtain = e.CreateObject("Curtain", &root.transform());
    curtain.AddComponent<MeshFilter>(art->curtain);
    MeshRenderer& glow = curtain.AddComponent<MeshRenderer>(art->glow);
    glow.castShadows = false;
    glow.receiveShadows = false;
    return root;
  });
}

// Entry i of the result belongs to pose i, though the names count from 1. An empty chain gives an
// empty list.
std::vector<GameObject*> PlaceCheckpoints(Engine& e, Transform& parent,
                                          const std::vector<Pose>& chain, const Template& gate) {
  std::vector<GameObject*> out;
  for (size_t i = 0; i < chain.size(); ++i) {
    GameObject& g = e.Instantiate(gate, chain[i].position, chain[i].rotation());
    g.setName("Checkpoint " + std::to_string(i + 1));
    g.transform().SetParent(&parent, true);
    if (i > 0) g.SetActive(false);
    out.push_back(&g);
  }
  return out;
}

}  // namespace kb::content
