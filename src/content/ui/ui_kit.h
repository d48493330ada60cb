#pragma once
// Small builders for the UI objects the scenes are made of.

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace kb::content {

/// The camera of a menu scene: clears to a plain colour behind the UI.
GameObject& MakeMenuCamera(Engine& e, const Color& background);
/// A root object with a canvas laid out against 1920x1080.
GameObject& MakeCanvas(Engine& e, const std::string& name, int sortingOrder = 0);
/// A child with a layout rectangle stretched over its parent.
GameObject& MakeStretched(Engine& e, const std::string& name, Transform& parent);
/// A child with a fixed-size rectangle anchored at one point of its parent.
GameObject& MakeAnchored(Engine& e, const std::string& name, Transform& parent, Vector2 anchor,
                         Vector2 position, Vector2 size);
/// A full-screen panel of plain colour.
GameObject& MakePanel(Engine& e, const std::string& name, Transform& parent, const Color& color);
/// A text label at a point of its parent.
Text& MakeText(Engine& e, const std::string& name, Transform& parent, const std::string& text,
               int fontSize, Vector2 anchor, Vector2 position, Vector2 size,
               const Color& color = Color::white(), TextAnchor align = TextAnchor::MiddleCenter);
/// A button with a label, on a sprite face (or a plain colour when the sprite is empty).
Button& MakeButton(Engine& e, const std::string& name, Transform& parent, const std::string& label,
                   Vector2 anchor, Vector2 position, Vector2 size, std::shared_ptr<Sprite> face,
                   const Color& color, int fontSize = 40);
/// A plain-colour image at a point of its parent.
Image& MakeImage(Engine& e, const std::string& name, Transform& parent, const Color& color,
                 Vector2 anchor, Vector2 position, Vector2 size);

}  // namespace kb::content
