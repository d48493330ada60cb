// The garage as it stands before their own screens
// is built: a titled panel, so that the scene flow can be driven end to end.
#include "content/scenes/scene_builders.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"

namespace kb::content {

namespace {
void TitledPanel(SceneBuilder& b, const std::string& canvasName, const std::string& panelName,
                 const std::string& title) {
  Engine& e = b.engine();
  b.Step("canvas", [&e, canvasName, panelName, title] {
    MakeMenuCamera(e, palette::kNight);
    auto& canvas = MakeCanvas(e, canvasName);
    auto& panel = MakePanel(e, panelName, canvas.transform(), palette::kPanel);
    MakeText(e, "Title", panel.transform(), title, 96, {0.5f, 1.0f}, {0, -140}, {1400, 140},
             palette::kText);
  });
}
}  // namespace

void BuildVehicleSelection(SceneBuilder& b, Assets&) {
  TitledPanel(b, "GarageCanvas", "Garage", "Garage");
}

}  // namespace kb::content
