#pragma once
// The desktop's way of opening a web link: xdg-open, started directly with the link as its
// one argument (no shell ever sees the link).

#include "game/menus/Links.h"

namespace kb {
class Engine;
}

namespace kb::content {

/// Starts xdg-open on `url` without waiting for it; false when it cannot be started.
/// A run of xdg-open that fails is logged once.
bool OpenWithXdgOpen(const std::string& url);

/// The opener for this run: xdg-open in a window, and in runs without one (headless and
/// offscreen runs, tests) a line in the log instead of a browser.
game::LinkOpener DesktopLinkOpener(Engine& e);

}  // namespace kb::content
