// SIGINT and SIGTERM end a run cleanly: a child process runs the game, is signalled once it
// is under way, and must exit normally within a second with its stored settings written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

// Marks the run as under way once it has started, and leaves a value in the stored
// settings as the scene is torn down at the end of the run (only a clean stop writes it).
class Marker : public Behaviour {
  KB_BEHAVIOUR(Marker)
 public:
  // Static so the child can set it before the scene creates the component. Empty means there is
  // nothing to write, and Update clears it after the first write, so the file appears once.
  static inline std::string readyFile;
  void Update() override {
    prefs().SetInt("Frames", prefs().GetInt("Frames") + 1);
    if (!readyFile.empty()) {
      std::ofstream(readyFile) << "ready";
      readyFile.clear();
    }
  }
  void OnDestroy() override { prefs().SetInt("StoppedCleanly", 1); }
};

void Register(Engine& e) {
  e.RegisterScene("First", 0, [](SceneBuilder& b) {
    b.Step("marker", [&b] {
      b.engine().CreateObject("Marker").AddComponent<Marker>();
      auto& cam = b.engine().CreateObject("Main Camera");
      cam.setTag("MainCamera");
      cam.AddComponent<Camera>();
    });
  });
}

struct Case {
  const char* backend;
  int signal;
};

class StopSignal : public ::testing::TestWithParam<Case> {};

TEST_P(StopSignal, EndsTheRunWithinASecondAndKeepsTheStoredSettings) {
  const Case c = GetParam();
  // Process id, backend and signal number together keep the cases, and test processes running side
  // by side, out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("kerbside-stop-" + std::to_string(::getpid()) +
                                                    "-" + c.backend + std::to_string(c.signal));
  // Process ids get reused, and a leftover ready file would make the parent send its signal too
  // early.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string prefs = (dir / "prefs.sqlite3").string();
  const std::string ready = (dir / "ready").string();

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    AppOptions o;
    o.backend = c.backend;
    o.width = 320;
    o.height = 240;
    o.scene = "First";
    o.prefsPath = prefs;
    o.settingsPath = (dir / "settings.json").string();
    o.reportPath = (dir / "report.json").string();
    o.quiet = true;
    // Far longer than the parent waits, so a run that ends in time ended because of the signal.
    o.seconds = 600;
    Marker::readyFile = ready;
    int code = 0;
    {
      // The block destroys the Application before _exit, which runs no destructors itself. Leaving
      // through _exit also keeps the child from returning into the test runner and carrying on
      // with the remaining tests.
      Application app(o);
      // Status 3 tells the parent that Start failed, which it treats as a backend this machine
      // lacks.
      code = app.Start(Register) ? app.Run() : 3;
    }
    ::_exit(code);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, so an early exit is noticed at
    // once and not after the 20 s deadline.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      fs::remove_all(dir);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no " << c.backend;
      FAIL() << "the run ended before it got under way";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(ready)) << "the run never got under way";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::kill(pid, c.signal), 0);
  const auto sent = std::chrono::steady_clock::now();
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - sent < std::chrono::seconds(1))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The child ignored the signal for a full second: kill it outright and reap it, so that neither
  // a process nor a zombie outlives the test.
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    fs::remove_all(dir);
    FAIL() << "still running a second after the signal";
  }
  EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal instead of stopping";
  // WEXITSTATUS means something only after a normal exit, so any other ending is turned into -1
  // and cannot pass as 0.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_TRUE(fs::exists(dir / "report.json"));
  auto stored = Prefs::Open(prefs);
  EXPECT_GT(stored->GetInt("Frames"), 0);
  // Written from OnDestroy, so it proves that the scene was torn down and that the change still
  // reached the file.
  EXPECT_EQ(stored->GetInt("StoppedCleanly"), 1);
  // Lets go of the store before its directory is deleted.
  stored.reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Backends, StopSignal,
                         ::testing::Values(Case{"headless", SIGTERM}, Case{"headless", SIGINT},
                                           Case{"offscreen", SIGTERM}, Case{"offscreen", SIGINT}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, giving for example headlessTerm and offscreenInt.
                           return std::string(info.param.backend) +
                                  (info.param.signal == SIGTERM ? "Term" : "Int");
                         });

}  // namespace
}  // namespace kb
