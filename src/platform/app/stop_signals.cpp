/*
 * Turns SIGINT and SIGTERM into one process-wide flag, which requested() reads.
 */
#include "platform/app/stop_signals.h"

namespace kb {

namespace {
volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
  g_stop = 1;
}
}  // namespace

StopSignals::StopSignals() {
  g_stop = 0;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // With SA_RESTART, restartable system calls interrupted by the signal resume instead of failing
  // with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, &oldInt_);
  sigaction(SIGTERM, &sa, &oldTerm_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool StopSignals::requested() {
  return g_stop != 0;
}

}  // namespace kb
