/*
 * Picks the link opener from the run's backend, so that a browser is started in windowed runs
 * alone.
 */
#include "content/menus/desktop_links.h"

#include "platform/app/application.h"
#include "platform/app/browser.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"

namespace kb::content {

game::LinkOpener DesktopLinkOpener(Engine& e) {
  Application* app = e.services().app;
  // A missing application service counts as having no window. The logging opener still returns
  // true, although nothing was opened.
  if (!app || app->options().backend != "window") {
    return [](const std::string& url) {
      log::Info("Link " + url + " (not opened: this run has no window)");
      return true;
    };
  }
  return OpenInBrowser;
}

}  // namespace kb::content
