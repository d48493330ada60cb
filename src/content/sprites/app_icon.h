#pragma once
// The game's desktop icon: a yellow car seen from the side on a night-blue tile with a
// strip of kerb below it, drawn at any size (the menus' colours).

#include "content/sprites/sprite_canvas.h"
#include "platform/render/image_io.h"

namespace kb::content {

/// The icon at `size` x `size` pixels.
SpriteCanvas DrawAppIcon(int size);
/// The same as 8-bit RGBA rows, top row first, ready for a PNG file.
PixelImage AppIconImage(int size);

}  // namespace kb::content
