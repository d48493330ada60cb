/*
 * Builds the coins, speed traps and fail zones of the free map, and the fail zones of the career
 * levels, from the level table. Each item is an object that carries the trigger and its game
 * script, with the visible meshes on children. Coins and traps share the meshes of one Art, while
 * floors and posts are made for each zone because sizes differ. The message panels are made before
 * the scripts that refer to them and are left out when the HUD has no canvas.
 */
#include "content/gameplay/pickups.h"

#include <cctype>
#include <memory>
#include <string>

#include "content/ui/ui_kit.h"
#include "content/world/mesh_builder.h"
#include "game/missions/CollectCoin.h"
#include "game/missions/CollisionAndTriggerHandler.h"
#include "game/missions/HazardWarning.h"
#include "game/missions/LevelfailonCollision.h"
#include "game/missions/SpeedCheck.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"

namespace kb::content {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Coin: a gold disc standing on edge, facing along the road's x axis.
constexpr float kCoinRadius = 0.6f, kCoinThickness = 0.14f;
// Wider than the disc, 1.6 m against 1.2 m across, so a car that just misses the coin itself still
// touches the trigger.
constexpr Vector3 kCoinTrigger{1.6f, 2.0f, 1.6f};
// Gantry posts stand just outside the trigger's ends.
constexpr float kPostHeight = 5.2f;

// Meshes and materials shared by the items. The mesh slot numbers used in the constructor must
// match the order of the materials passed to Drawn.
struct Art {
  std::shared_ptr<Mesh> coin, gantry, trapLine, zoneFloor, zonePosts;
  std::shared_ptr<Material> gold, goldFace, post, sign, line, hazard, barrier;

  Art() {
    gold = std::make_shared<Material>("Standard", "CoinGold");
    gold->setColor(Color::rgb8(240, 190, 40));
    gold->SetFloat("_Glossiness", 0.8f);
    gold->SetFloat("_Metallic", 0.9f);
    goldFace = std::make_shared<Material>("Unlit", "CoinGlow");
    goldFace->setColor(Color::rgb8(255, 214, 70));
    post = std::make_shared<Material>("Standard", "SpeedTrapPost");
    post->setColor(Color::rgb8(60, 70, 84));
    sign = std::make_shared<Material>("Unlit", "SpeedTrapSign");
    sign->setColor(Color::rgb8(30, 120, 230));
    line = std::make_shared<Material>("Unlit", "SpeedTrapLine");
    line->setColor(Color::rgb8(235, 235, 235));
    hazard = std::make_shared<Material>("Unlit", "FailZoneFloor");
    hazard->setColor({0.9f, 0.15f, 0.1f, 0.45f});
    // Without this mode the floor colour's alpha of 0.45 would not let the road show through.
    hazard->setRenderMode(RenderMode::Transparent);
    hazard->setCullMode(CullMode::Off);
    barrier = std::make_shared<Material>("Standard", "FailZoneBarrier");
    barrier->setColor(Color::rgb8(250, 120, 20));

    MeshBuilder c(2);
    c.Wheel(0, 1, Placement({0, 0, 0}), kCoinRadius, kCoinThickness, 20);
    coin = c.Build("Coin");

    const Vector3 trap = placement::kSpeedTrapSize;
    // Half the distance between the post centres. The posts are 0.3 m thick, so their inner faces
    // stand 0.25 m outside the trigger.
    const float half = trap.x * 0.5f + 0.4f;
    MeshBuilder g(2);
    for (int s = -1; s <= 1; s += 2)
      g.Box(0, Placement({s * half, kPostHeight * 0.5f, 0}), {0.3f, kPostHeight, 0.3f}, {1, 1},
            MeshBuilder::kNoBottom);
    // The extra 0.3 m, one post's thickness, takes the beam to the outer faces of both posts.
    g.Box(0, Placement({0, kPostHeight - 0.2f, 0}), {2 * half + 0.3f, 0.25f, 0.25f});
    // The sign's lower edge is at 5.65 - 0.55 = 5.1 m and the beam's top at 5.125 m, so they
    // overlap slightly and no gap shows.
    g.Box(1, Placement({0, kPostHeight + 0.45f, 0}), {3.2f, 1.1f, 0.15f});
    gantry = g.Build("SpeedTrapGantry");
    MeshBuilder l(1);
    // The 2 cm lift keeps the line from flickering against a road surface at the trap's own
    // height.
    const float w = trap.x * 0.5f, d = 0.25f, y = 0.02f;
    l.Quad(0, {-w, y, -d}, {-w, y, d}, {w, y, d}, {w, y, -d}, {0, 1, 0}, {0, 0}, {0, 1}, {1, 1},
           {1, 0});
    trapLine = l.Build("SpeedTrapLine");
  }

  // A zone of `size` (across, along): a see-through red floor and orange posts round it.
  void Zone(const Vector2& size, std::shared_ptr<Mesh>& floor, std::shared_ptr<Mesh>& posts) const {
    // The second part of `size` runs along the zone, so it becomes z here.
    const float x = size.x * 0.5f, z = size.y * 0.5f, y = 0.04f;
    MeshBuilder f(1);
    f.Quad(0, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0}, {0, 0}, {0, 1}, {1, 1},
           {1, 0});
    floor = f.Build("FailZoneFloor");
    MeshBuilder p(1);
    const float step = 4;
    auto postsAlong = [&](Vector3 from, Vector3 to) {
      const float len = (to - from).magnitude();
      // Rounding down makes the gaps 4 m or a little more: a 10 m side gets n = 2, with posts at 0
      // and 5 m. A side shorter than one step still gets one post.
      const int n = std::max(1, static_cast<int>(len / step));
      for (int i = 0; i < n; ++i) {
        // i / n stays below 1, so the post at `to` is left for the side that starts there.
        Vector3 at = Vector3::Lerp(from, to, static_cast<float>(i) / n);
        p.Box(0, Placement(at + Vector3{0, 0.5f, 0}), {0.25f, 1.0f, 0.25f}, {1, 1},
              MeshBuilder::kNoBottom);
      }
    };
    // The sides must run head to tail round the zone: each one places its starting corner only,
    // which gives every corner exactly one post.
    postsAlong({-x, 0, -z}, {x, 0, -z});
    postsAlong({x, 0, -z}, {x, 0, z});
    postsAlong({x, 0, z}, {-x, 0, z});
    postsAlong({-x, 0, z}, {-x, 0, -z});
    posts = p.Build("FailZonePosts");
  }
};

GameObject& Drawn(Engine& e, const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
                  std::vector<std::shared_ptr<Material>> materials, bool shadows = true) {
  GameObject& go = e.CreateObject(name, &parent);
  go.AddComponent<MeshFilter>(std::move(mesh));
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.setSharedMaterials(std::move(materials));
  r.castShadows = shadows;
  return go;
}

// Half the height as `centreY` stands the box on the object's origin; 0 centres it there.
BoxCollider& Trigger(GameObject& go, const Vector3& size, float centreY) {
  BoxCollider& box = go.AddComponent<BoxCollider>();
  box.setIsTrigger(true);
  box.setSize(size);
  box.setCenter({0, centreY, 0});
  return box;
}

// The line the speed traps write to: a dark strip near the top of the screen whose first
// child is the text.
GameObject& BuildTrapMessage(Engine& e, Transform& canvas) {
  GameObject& panel =
      MakeAnchored(e, "SpeedTrapMessage", canvas, {0.5f, 1.0f}, {0, -490}, {900, 80});
  Image& back = panel.AddComponent<Image>();
  back.color = Color::rgb8(10, 14, 24, 190);
  // Keeps the strip from taking taps meant for controls beneath it.
  back.raycastTarget = false;
  Text& text = MakeText(e, "Text", panel.transform(), "", 38, {0.5f, 0.5f}, {0, 0}, {880, 76},
                        Color::rgb8(255, 214, 70));
  text.raycastTarget = false;
  panel.SetActive(false);
  return panel;
}

// The warning line a career zone writes to when the car leaves the road towards it.
game::HazardWarning& BuildHazardWarning(Engine& e, Transform& canvas) {
  // Placed above the speed trap line, which hangs at -490, so that both can be read at once.
  GameObject& panel =
      MakeAnchored(e, "HazardWarning", canvas, {0.5f, 1.0f}, {0, -380}, {1300, 100});
  Image& back = panel.AddComponent<Image>();
  back.color = Color::rgb8(120, 20, 14, 200);
  back.raycastTarget = false;
  Text& text = MakeText(e, "Text", panel.transform(), "", 42, {0.5f, 0.5f}, {0, 0}, {1260, 90},
                        Color::white());
  text.raycastTarget = false;
  text.bold = true;
  auto& warning = panel.AddComponent<game::HazardWarning>();
  warning.text = Ref<Text>(text);
  panel.SetActive(false);
  return warning;
}

/// "FailZones" under `parent`: a marked area per zone, a LevelfailonCollision on a trigger.
/// With `warning`, each zone also has a wider ring whose relay raises the warning once, the
/// first time the car's body enters it.
void BuildZones(Engine& e, const Art& art, const std::vector<FailZone>& list, Transform& parent,
                game::HazardWarning* warning = nullptr) {
  GameObject& zones = e.CreateObject("FailZones", &parent);
  for (const FailZone& z : list) {
    GameObject& zone = e.CreateObject(z.name.empty() ? "FailZone" : z.name, &zones.transform());
    zone.transform().SetPositionAndRotation(z.pose.position, z.pose.rotation());
    Trigger(zone, {z.size.x, placement::kFailZoneHeight, z.size.y},
            placement::kFailZoneHeight * 0.5f);
    zone.AddComponent<game::LevelfailonCollision>();
    std::shared_ptr<Mesh> floor, posts;
    art.Zone(z.size, floor, posts);
    Drawn(e, "Floor", zone.transform(), floor, {art.hazard}, false);
    Drawn(e, "Posts", zone.transform(), posts, {art.barrier});
    // Zones built without a warning panel end here and get no outer ring.
    if (!warning) continue;
    // As a child of the zone, the ring takes over its position and heading. The margin counts on
    // both sides, hence twice: a margin of 5 m would make a 10 m wide zone's ring 20 m wide.
    GameObject& ring = e.CreateObject("WarningRing", &zone.transform());
    Trigger(ring,
            {z.size.x + 2 * placement::kFailZoneWarningMargin, placement::kFailZoneHeight,
             z.size.y + 2 * placement::kFailZoneWarningMargin},
            placement::kFailZoneHeight * 0.5f);
    auto& relay = ring.AddComponent<game::CollisionAndTriggerHandler>();
    relay.comparingTag = "VehicleBody";
    relay.isTriggerToBeCalled = true;
    // One warning per zone: the relay goes after its first trigger, so driving in and out does not
    // repeat the message.
    relay.isDestroyAfterTrigger = true;
    // The callback outlives this loop, so it holds its own copies of the message and of a Ref,
    // which it tests before use in case the panel has gone.
    Ref<game::HazardWarning> show(*warning);
    const std::string message = "Keep to the road: the " + Lower(z.name) + " ends the level!";
    relay.triggerCallBack.AddPersistentListener([show, message] {
      if (show) show->Show(message);
    });
  }
}

}  // namespace

void BuildPickupsAndHazards(Engine& e, const LevelTable& table, GameplayHud& hud,
                            Transform& freeRoot, Transform& careerRoot) {
  const FreeMap& map = table.free;
  auto art = std::make_shared<Art>();

  GameObject& coins = e.CreateObject("Coins", &freeRoot);
  for (size_t i = 0; i < map.coins.size(); ++i) {
    GameObject& coin = e.CreateObject("Coin", &coins.transform());
    // The turn set next goes in steps of 37 degrees and wraps at 180, as a disc looks the same
    // after half a turn: coin 4 stands at 148 and coin 5 at 5.
    coin.transform().setPosition(map.coins[i]);
    // Turned a little each, so the row does not look stamped out.
    coin.transform().setRotation(Quaternion::Euler(0, static_cast<float>(i * 37 % 180), 0));
    Trigger(coin, kCoinTrigger, 0);
    coin.AddComponent<game::CollectCoin>();
    Drawn(e, "Disc", coin.transform(), art->coin, {art->gold, art->goldFace});
  }

  // All the traps share this one panel; without a canvas they are built with no panel set.
  GameObject* message = hud.canvas ? &BuildTrapMessage(e, hud.canvas->transform()) : nullptr;
  GameObject& traps = e.CreateObject("SpeedTraps", &freeRoot);
  for (const SpeedTrap& t : map.speedTraps) {
    GameObject& trap = e.CreateObject("SpeedTrap", &traps.transform());
    trap.transform().SetPositionAndRotation(t.pose.position, t.pose.rotation());
    Trigger(trap, placement::kSpeedTrapSize, placement::kSpeedTrapSize.y * 0.5f);
    auto& check = trap.AddComponent<game::SpeedCheck>();
    check.minSpeed = t.minSpeed;
    check.bitCoinsReward = t.reward;
    if (message) check.coinsRewardUI = Ref<GameObject>(*message);
    // Slot 0 of the gantry is the posts and beam, slot 1 the sign, so the materials must keep this
    // order.
    Drawn(e, "Gantry", trap.transform(), art->gantry, {art->post, art->sign});
    Drawn(e, "Line", trap.transform(), art->trapLine, {art->line}, false);
  }

  BuildZones(e, *art, map.failZones, freeRoot);
  game::HazardWarning* warning = nullptr;
  // Makes the warning panel on first use and returns the same one afterwards, so the career levels
  // share it. It is asked for only once a level has zones and its root is found; table entry 0
  // belongs to "Level1". Without a canvas it returns null and the zones are built without rings.
  auto careerWarning = [&]() -> game::HazardWarning* {
    if (!warning && hud.canvas) warning = &BuildHazardWarning(e, hud.canvas->transform());
    return warning;
  };
  // Each career level's own zones go with its content, so that they stand only in the
  // level being played.
  for (size_t i = 0; i < table.career.size(); ++i)
    if (!table.career[i].failZones.empty())
      if (Transform* level = careerRoot.Find("Level" + std::to_string(i + 1)))
        BuildZones(e, *art, table.career[i].failZones, *level, careerWarning());
}

}  // namespace kb::content
