#pragma once
// SIGINT and SIGTERM end the run the way closing the window does: the frame in progress
// finishes, the stored settings are written and the report is made. Installed for as long
// as the object lives; the handlers found before come back afterwards.

#include <csignal>

namespace kb {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// A stop signal came since the handlers were installed.
  static bool requested();

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace kb
