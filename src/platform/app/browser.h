#pragma once
// Opening a web link in the desktop's browser: xdg-open, started directly with the link as
// its one argument (no shell ever sees the link).

#include <string>

namespace kb {

/// Starts xdg-open on `url` without waiting for it; false when it cannot be started.
/// A run of xdg-open that fails is logged once.
bool OpenInBrowser(const std::string& url);

}  // namespace kb
