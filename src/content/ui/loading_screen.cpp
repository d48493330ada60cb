/*
 * Builds the loading canvas from the UI kit's pieces, with the visible parts under one panel, then
 * hands that panel, the bar and the percentage text to the manager on the root.
 */
#include "content/ui/loading_screen.h"

#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "game/menus/LoadingManager.h"

namespace kb::content {

GameObject& BuildLoadingCanvas(Engine& e) {
  auto& root = MakeCanvas(e, "LoadingCanvas", 100);
  auto& screen = MakePanel(e, "LoadingScreen", root.transform(), palette::kNight);
  // Only the panel is switched off; the root that carries the manager is left active.
  screen.SetActive(false);
  MakeText(e, "Title", screen.transform(), "Loading", 64, {0.5f, 0.5f}, {0, 120}, {800, 90},
           palette::kText);
  MakeImage(e, "ProgressTrack", screen.transform(), palette::kTrack, {0.5f, 0.5f}, {0, 0},
            {1000, 28});
  // Shares the track's anchor, position and size, so the filled part lines up with it exactly.
  auto& bar = MakeImage(e, "ProgressBar", screen.transform(), palette::kAccent, {0.5f, 0.5f},
                        {0, 0}, {1000, 28});
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillOrigin = Image::Left;
  bar.setFillAmount(0);
  auto& text = MakeText(e, "ProgressText", screen.transform(), "0%", 40, {0.5f, 0.5f}, {0, -70},
                        {400, 60}, palette::kText);

  auto& manager = root.AddComponent<game::LoadingManager>();
  manager.loadingScreen = Ref<GameObject>(screen);
  manager.progressBar = Ref<Image>(bar);
  manager.progressText = Ref<Text>(text);
  return root;
}

}  // namespace kb::content
