/*
 * Assembles the menus' working parts from sliced sprites, labels and platform UI components. Each
 * maker builds its object under the given parent and returns the piece the caller goes on to wire
 * or fill. Buttons and choices come back without handlers, while a switch already has its click
 * tied to its controller. For a dialog, MakeModal returns the outer shade and WindowOf leads from
 * there to the window that holds the content.
 */
#include "content/menus/menu_kit.h"

#include "content/menus/menu_style.h"
#include "content/ui/keyboard_focus.h"
#include "content/ui/ui_kit.h"
#include "game/menus/ToggleController.h"
#include "game/menus/UISliding.h"

namespace kb::content {

namespace {
// Sliced drawing keeps the sprite's corners at their own size, so one sprite serves boxes of many
// shapes.
Image& Face(GameObject& go, Assets& assets, const char* sprite, const Color& color) {
  auto& img = go.AddComponent<Image>();
  img.sprite = assets.sprites().Get(sprite);
  img.type = Image::Type::Sliced;
  img.color = color;
  return img;
}
}  // namespace

Button& MakeButton(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                   const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& face, const Color& labelColor, int fontSize) {
  auto& go = MakeAnchored(e, name, parent, anchor, position, size);
  Face(go, assets, SpriteBank::kButton, face);
  auto& button = go.AddComponent<Button>();
  auto& text =
      MakeText(e, "Label", go.transform(), label, fontSize, {0.5f, 0.5f}, {0, 0}, size, labelColor);
  text.bold = true;
  // The label box is as large as the button. With wrapping off, a long label stays on one line
  // instead of breaking into a second.
  text.wrap = false;
  return button;
}

Toggle& MakeChoice(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                   const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                   ToggleGroup& group, int fontSize) {
  // The toggle sits on a bare box: behind the face a lit rim shows while it is on.
  auto& go = MakeAnchored(e, name, parent, anchor, position, size);
  auto& toggle = go.AddComponent<Toggle>();
  // Made before the face so that it draws beneath it. The extra 20 units leave a rim of 10 on each
  // side: a 300 x 90 choice gets a 320 x 110 rim.
  auto& rim =
      MakeAnchored(e, "Selected", go.transform(), {0.5f, 0.5f}, {0, 0}, {size.x + 20, size.y + 20});
  auto& lit = Face(rim, assets, SpriteBank::kPanel, menu_style::kSelected);
  // Keeps the rim outside the face from taking presses. The toggle's own object has no image, so
  // presses reach it through the face child.
  lit.raycastTarget = false;
  // `graphic` is what the toggle shows while it is on; `targetGraphic` is the face that reacts to
  // hovering and pressing.
  toggle.graphic = Ref<Graphic>(lit);
  auto& faceObj = MakeStretched(e, "Face", go.transform());
  toggle.targetGraphic =
      Ref<Graphic>(Face(faceObj, assets, SpriteBank::kButton, menu_style::kButton));
  auto& text = MakeText(e, "Label", go.transform(), label, fontSize, {0.5f, 0.5f}, {0, 0}, size,
                        menu_style::kButtonText);
  text.bold = true;
  text.wrap = false;
  // Choices given the same group exclude one another: turning one on turns the others off.
  toggle.setGroup(&group);
  return toggle;
}

game::ToggleController& MakeSwitch(Engine& e, Assets& assets, const std::string& name,
                                   Transform& parent, const std::string& label, Vector2 position,
                                   bool music) {
  // The label and the box sit either side of `position`. With position.x = 0 the label spans -360
  // to -20 and the box 95 to 245.
  const Vector2 box{150, 70};
  MakeText(e, name + "Label", parent, label, 40, {0.5f, 0.5f}, {position.x - 190, position.y},
           {340, 70}, menu_style::kButtonText, TextAnchor::MiddleLeft);
  auto& go = MakeAnchored(e, name, parent, {0.5f, 0.5f}, {position.x + 170, position.y}, box);
  auto& bg = Face(go, assets, SpriteBank::kPanel, menu_style::kSwitchOn);
  auto& button = go.AddComponent<Button>();
  auto& knob = MakeAnchored(e, "Knob", go.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
  auto& knobFace = Face(knob, assets, SpriteBank::kPanel, Color::white());
  // Presses on the knob fall through to the box behind it, which carries the button.
  knobFace.raycastTarget = false;

  auto& sw = go.AddComponent<game::ToggleController>();
  sw.IsMusicToggle = music;
  sw.onColorBg = menu_style::kSwitchOn;
  sw.offColorBg = menu_style::kSwitchOff;
  sw.toggleBgImage = Ref<Image>(bg);
  sw.toggle = Ref<RectTransform>(go.GetComponent<RectTransform>());
  sw.handle = Ref<GameObject>(knob);
  // Equal to the gap above and below the knob, (70 - 56) / 2 = 7, so it needs changing along with
  // either size.
  sw.handleOffset = 7;
  sw.speed = 5;
  // The listener runs long after this function has returned, so it keeps its own copy of this Ref.
  Ref<game::ToggleController> target(sw);
  button.onClick.AddPersistentListener([target] { target->Switching(); });
  return sw;
}

GameObject& MakeModal(Engine& e, Assets& assets, const std::string& name, Transform& parent,
                      const std::string& title, Vector2 windowSize) {
  // The shade is the parent of everything in the dialog, so switching the returned object off
  // hides the window too.
  auto& shade = MakePanel(e, name, parent, menu_style::kDim);
  auto& window = MakeAnchored(e, "Window", shade.transform(), {0.5f, 0.5f}, {0, 0}, windowSize);
  Face(window, assets, SpriteBank::kPanel, menu_style::kCard);
  // The slide is on the window and not on the shade, so the dimming stays still while the window
  // moves.
  auto& slide = window.AddComponent<game::UISliding>();
  slide.slideType = game::SlideType::FromBottom;
  slide.smooth = 0.3f;
  auto& text = MakeText(e, "Title", window.transform(), title, 60, {0.5f, 1.0f}, {0, -70},
                        {windowSize.x - 80, 90}, palette::kAccent);
  text.bold = true;
  return shade;
}

// Content belongs under this transform; placed straight on the shade, it would not move with the
// sliding window.
Transform& WindowOf(GameObject& modal) {
  // MakeModal always gives one; a modal built some other way is its own window.
  Ref<Transform> window = modal.transform().Require("Window");
  return window ? *window : modal.transform();
}

// Made at the scene's root, apart from any canvas. Keyboard focus goes on the same object, after
// the EventSystem has been added.
GameObject& MakeEventSystem(Engine& e, Assets& assets) {
  auto& go = e.CreateObject("EventSystem");
  go.AddComponent<EventSystem>();
  AddKeyboardFocus(go, assets);
  return go;
}

}  // namespace kb::content
