// The kit car's test track, reached from the command line (--scene KitDemo): a driven kit
// car and a parked one, the skid pad, cones, a wall and a ramp, by day. H shows and hides
// the help box; Escape quits.
#include "content/assets.h"
#include "content/kit/kit_car.h"
#include "content/kit/test_track.h"
#include "content/scenes/scene_builders.h"
#include "game/core/tags.h"
#include "game/vehicle/kit/QuitOnEscape.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/help.h"
#include "platform/audio/audio.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

void BuildKitDemo(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  b.Step("sky and camera", [&e] {
    e.CreateObject("Sky").AddComponent<SkySystem>().hour = 13;
    auto& cam = e.CreateObject("Main Camera");
    cam.setTag(game::tag::kMainCamera);
    auto& view = cam.AddComponent<Camera>();
    view.nearClipPlane = 0.05f;  // the cabin view sits close to the wheel and gauges
    view.farClipPlane = 700;
    cam.AddComponent<AudioListener>();
    // Until the car first moves, the chase view stands at its look point facing ahead.
    cam.transform().SetPositionAndRotation(track::kStart + Vector3{0, 1.4f, 0},
                                           Quaternion::Euler(6, 0, 0));
  });
  b.Step("track", [&e] { BuildTestTrack(e); });
  b.Step("cars", [&e, &assets] {
    Template kit = KitCarTemplate(assets);
    e.Instantiate(kit, track::kStart, Quaternion::identity()).setName("KitCar");
    GameObject& parked = e.Instantiate(kit, track::kParked, Quaternion::Euler(0, 20, 0));
    parked.setName("ParkedKitCar");
    if (Ref<game::car> parkedCar = parked.Require<game::car>()) parkedCar->controlled = false;
    // Painted apart from the driven one.
    if (Transform* body = parked.transform().Find("Body"))
      if (auto* r = body->gameObject().GetComponent<MeshRenderer>())
        r->material()->setColor({0.75f, 0.12f, 0.1f});
  });
  b.Step("help and keys", [&e] {
    e.CreateObject("Help").AddComponent<game::help>();
    e.CreateObject("QuitKey").AddComponent<game::QuitOnEscape>();
  });
}

}  // namespace kb::content
