#include "platform/ui/driving_controls.h"

#include <string>

#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace kb {

float DrivingControls::wheelSteer() const {
  return wheel && wheel->isActiveAndEnabled() ? wheel->value() : 0.0f;
}

float DrivingControls::steer() const {
  return wheelShown() ? wheelSteer() : arrowSteer();
}

bool DrivingControls::wheelShown() const {
  return wheel && wheel->gameObject().activeInHierarchy();
}

bool DrivingControls::arrowsShown() const {
  return (leftButton && leftButton->gameObject().activeInHierarchy()) ||
         (rightButton && rightButton->gameObject().activeInHierarchy());
}

void DrivingControls::ShowWheel(bool on) {
  ShowSteering(!on, on);
}

void DrivingControls::ShowSteering(bool arrows, bool on) {
  if (wheel) wheel->gameObject().SetActive(on);
  if (leftButton) leftButton->gameObject().SetActive(arrows);
  if (rightButton) rightButton->gameObject().SetActive(arrows);
}

DrivingControls& DrivingControls::Build(Engine& engine, GameObject& canvasObject,
                                        const Look& look) {
  GameObject& root = engine.CreateObject("DrivingControls", &canvasObject.transform());
  root.AddComponent<RectTransform>().StretchToParent();
  auto& controls = root.AddComponent<DrivingControls>();

  auto place = [&](const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::shared_ptr<Sprite>& sprite) -> GameObject& {
    GameObject& o = engine.CreateObject(name, &root.transform());
    o.AddComponent<RectTransform>().SetAnchored(anchor, pos, size);
    Image& img = o.AddComponent<Image>();
    img.sprite = sprite;
    img.preserveAspect = sprite != nullptr;
    if (!sprite) img.color = Color(1, 1, 1, 0.35f);
    return o;
  };
  auto button = [&](const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                    const std::shared_ptr<Sprite>& sprite) {
    return Ref<HoldButton>(&place(name, anchor, pos, size, sprite).AddComponent<HoldButton>());
  };
  // Each group keeps within about 510 canvas units of its corner, the handbrake low over
  // the brake, so that from the driver's seat none of them covers the wheel or the driver's
  // hands, down to a 4:3 screen, and the handbrake stays under the corner map up to 21:9.
  controls.leftButton = button("Left", {0, 0}, {150, 170}, {220, 220}, look.left);
  controls.rightButton = button("Right", {0, 0}, {390, 170}, {220, 220}, look.right);
  controls.gasButton = button("Gas", {1, 0}, {-170, 210}, {200, 320}, look.gas);
  controls.brakeButton = button("Brake", {1, 0}, {-395, 160}, {220, 220}, look.brake);
  controls.handbrakeButton = button("Handbrake", {1, 0}, {-395, 360}, {160, 160}, look.handbrake);
  // Auto race's second brake in the accelerator's place, level with the first one.
  controls.secondBrakeButton = button("Brake2", {1, 0}, {-170, 160}, {210, 220}, look.brake);
  controls.secondBrakeButton->gameObject().SetActive(false);
  GameObject& w = place("SteeringWheel", {0, 0}, {215, 235}, {360, 360}, look.wheel);
  controls.wheel = Ref<SteeringWheel>(&w.AddComponent<SteeringWheel>());
  w.SetActive(false);
  return controls;
}

}  // namespace kb
