// A game killed while it saves: a child process writes the stored settings as fast as it
// can and is killed (SIGKILL) at random moments, again and again on the same file. After
// every kill the store opens cleanly (full integrity check, nothing moved aside) and holds
// the last value the child saw committed, or the one it was committing when it died.
//
// KB_CRASH_KILLS sets the number of kills (50 by default; scripts/crash-test.sh runs more),
// KB_CRASH_SEED the random moments (printed when a check fails).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/prefs.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace kb {
namespace {

int envInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

// The child: counts up from what the store holds, one transaction per value, and reports
// each value on `out` once its transaction is committed. Two keys change together, so a
// torn transaction would show as a pair that does not match.
[[noreturn]] void saveSteadily(const std::string& path, int out) {
  auto prefs = Prefs::Open(path);
  if (!prefs->persistent()) ::_exit(3);
  int32_t v = prefs->GetInt("Counter", 0);
  for (;;) {
    ++v;
    prefs->SetInt("Counter", v);
    prefs->SetInt("CounterTimesThree", 3 * v);
    prefs->SetFloat("Half", v * 0.5f);
    prefs->Flush();
    if (::write(out, &v, sizeof v) != sizeof v) ::_exit(4);
  }
}

TEST(PrefsCrash, KilledWhileSavingTheStoreOpensWithOneOfTheLastTwoCommits) {
  const int kills = envInt("KB_CRASH_KILLS", 50);
  const unsigned seed = static_cast<unsigned>(envInt("KB_CRASH_SEED", std::random_device{}()));
  SCOPED_TRACE("KB_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // Up to 30 ms: some kills land while the child is still opening (and recovering) the file.
  std::uniform_int_distribution<int> killAfterMicros(0, 30000);

  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  test::LogCapture log;

  int32_t stored = 0;  // what the store held before this child started
  int commitsSeen = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      saveSteadily(path, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "kill " << k << ": the child ended by itself, status " << status;

    // The last value the child saw committed, if it got that far.
    int32_t acked = stored, v = 0;
    while (::read(fds[0], &v, sizeof v) == sizeof v) {
      acked = v;
      ++commitsSeen;
    }
    ::close(fds[0]);

    auto prefs = Prefs::Open(path);
    ASSERT_TRUE(log.errors.empty()) << "kill " << k << ": " << log.errors.front();
    ASSERT_TRUE(prefs->persistent());
    const int32_t now = prefs->GetInt("Counter", 0);
    ASSERT_TRUE(now == acked || now == acked + 1)
        << "kill " << k << ": the store holds " << now << ", the child had committed " << acked;
    ASSERT_EQ(prefs->GetInt("CounterTimesThree", 0), 3 * now) << "kill " << k;
    ASSERT_EQ(prefs->GetFloat("Half", 0), now * 0.5f) << "kill " << k;
    stored = now;
  }
  EXPECT_GT(commitsSeen, kills) << "the children were killed before they could save much";
  ::testing::Test::RecordProperty("commits", std::to_string(commitsSeen));
}

}  // namespace
}  // namespace kb
