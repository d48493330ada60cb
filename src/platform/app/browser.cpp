#include "platform/app/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/runtime/log.h"

extern char** environ;

namespace kb {

bool OpenInBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::WarningOnce("xdg-open/spawn",
                     std::string("could not start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reap it when it ends, so it leaves no zombie, and note a failure once.
  std::thread([pid, url] {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      log::WarningOnce("xdg-open/failed/" + url, "xdg-open could not open " + url);
  }).detach();
  return true;
}

}  // namespace kb
