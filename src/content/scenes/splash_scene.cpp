#include "content/menus/run_wide_objects.h"
#include "content/scenes/scene_builders.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "game/menus/SplashController.h"

namespace kb::content {

void BuildSplash(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  // The loading manager, the sound and music controller and the advert controllers live
  // from here to the end of the run.
  b.Step("objects for the whole run", [&e, &assets] { BuildRunWideObjects(e, assets); });
  b.Step("splash screen", [&e] {
    MakeMenuCamera(e, palette::kNight);
    auto& canvas = MakeCanvas(e, "SplashCanvas");
    auto& panel = MakePanel(e, "SplashScreen", canvas.transform(), palette::kNight);
    MakeText(e, "Title", panel.transform(), "KERBSIDE", 140, {0.5f, 0.5f}, {0, 60}, {1400, 180},
             palette::kAccent);
    MakeText(e, "Tagline", panel.transform(), "park it, chase it, drive it", 44, {0.5f, 0.5f},
             {0, -70}, {1400, 70}, palette::kMuted);
  });
  b.Step("controller",
         [&e] { e.CreateObject("SplashController").AddComponent<game::SplashController>(); });
}

}  // namespace kb::content
