#pragma once
// The desktop's way of opening a web link: the browser in a window, the log elsewhere.

#include "game/menus/Links.h"

namespace kb {
class Engine;
}

namespace kb::content {

/// The opener for this run: the desktop's browser in a window, and in runs without one
/// (headless and offscreen runs, tests) a line in the log instead of a browser.
game::LinkOpener DesktopLinkOpener(Engine& e);

}  // namespace kb::content
