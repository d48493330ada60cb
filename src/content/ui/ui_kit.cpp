/*
 * Small factories from which the menus' object trees are put together. MakeStretched and
 * MakeAnchored create a child and lay out its RectTransform; the panel, text and image makers add
 * one graphic on top, and MakeButton combines an anchored object with an optional label. Objects
 * belong to the engine, so callers get plain references to adjust further.
 */
#include "content/ui/ui_kit.h"

#include "game/core/tags.h"
#include "platform/render/camera.h"

namespace kb::content {

GameObject& MakeMenuCamera(Engine& e, const Color& background) {
  auto& go = e.CreateObject("Main Camera");
  // Code that looks the camera up by tag relies on this.
  go.setTag(game::tag::kMainCamera);
  auto& cam = go.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = background;
  return go;
}

GameObject& MakeCanvas(Engine& e, const std::string& name, int sortingOrder) {
  auto& go = e.CreateObject(name);
  go.setLayer(5);
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return go;
}

// Follows the parent's size, where MakeAnchored keeps the size it is given.
GameObject& MakeStretched(Engine& e, const std::string& name, Transform& parent) {
  auto& go = e.CreateObject(name, &parent);
  go.setLayer(5);
  go.AddComponent<RectTransform>().StretchToParent();
  return go;
}

GameObject& MakeAnchored(Engine& e, const std::string& name, Transform& parent, Vector2 anchor,
                         Vector2 position, Vector2 size) {
  auto& go = e.CreateObject(name, &parent);
  go.setLayer(5);
  go.AddComponent<RectTransform>().SetAnchored(anchor, position, size);
  return go;
}

GameObject& MakePanel(Engine& e, const std::string& name, Transform& parent, const Color& color) {
  auto& go = MakeStretched(e, name, parent);
  go.AddComponent<Image>().color = color;
  return go;
}

Text& MakeText(Engine& e, const std::string& name, Transform& parent, const std::string& text,
               int fontSize, Vector2 anchor, Vector2 position, Vector2 size, const Color& color,
               TextAnchor align) {
  auto& t = MakeAnchored(e, name, parent, anchor, position, size).AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  // Text takes no pointer hits, so a label does not block the button it lies on.
  t.raycastTarget = false;
  return t;
}

Image& MakeImage(Engine& e, const std::string& name, Transform& parent, const Color& color,
                 Vector2 anchor, Vector2 position, Vector2 size) {
  auto& img = MakeAnchored(e, name, parent, anchor, position, size).AddComponent<Image>();
  img.color = color;
  return img;
}

}  // namespace kb::content

namespace kb::content {

Button& MakeButton(Engine& e, const std::string& name, Transform& parent, const std::string& label,
                   Vector2 anchor, Vector2 position, Vector2 size, std::shared_ptr<Sprite> face,
                   const Color& color, int fontSize) {
  auto& go = MakeAnchored(e, name, parent, anchor, position, size);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(face);
  // Tests img.sprite because face has been moved from by now; without a sprite the button is a
  // plain coloured rectangle.
  img.type = img.sprite ? Image::Type::Sliced : Image::Type::Simple;
  img.color = color;
  auto& button = go.AddComponent<Button>();
  // An empty label creates no text child at all, which suits buttons that show only their face.
  if (!label.empty()) {
    // The label is centred and as large as the button, so its alignment works across the whole
    // face.
    auto& text = MakeText(e, "Label", go.transform(), label, fontSize, {0.5f, 0.5f}, {0, 0}, size,
                          Color::white());
    text.bold = true;
  }
  return button;
}

}  // namespace kb::content
