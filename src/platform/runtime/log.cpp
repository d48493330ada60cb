/*
 * Sends each log line to the installed sink or, without one, to stderr. A single mutex guards the
 * sink, the quiet flag, the error count and the keys already seen.
 */
#include "platform/runtime/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace kb::log {
namespace {
std::mutex gMutex;  // the advert SDK workers may log from their own threads
Sink gSink;
bool gQuiet = false;
int gErrors = 0;
std::set<std::string> gOnce;

// The lock is held while the sink runs, so a sink must not call back into this log: the mutex is
// not recursive. Errors are counted before the sink is chosen, and quiet mode has no effect on a
// sink.
void write(Level level, const std::string& line) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (level == Level::Error) ++gErrors;
  if (gSink) {
    gSink(level, line);
    return;
  }
  if (level == Level::Info && gQuiet) return;
  const char* prefix =
      level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
  std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

// Errors and warnings share one key set, so a key used by ErrorOnce also silences a later
// WarningOnce.
bool firstTime(const std::string& key) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gOnce.insert(key).second;
}
}  // namespace

void Info(const std::string& line) {
  write(Level::Info, line);
}
void Warning(const std::string& line) {
  write(Level::Warning, line);
}
void Error(const std::string& line) {
  write(Level::Error, line);
}
void ErrorOnce(const std::string& key, const std::string& line) {
  if (firstTime(key)) Error(line);
}
void WarningOnce(const std::string& key, const std::string& line) {
  if (firstTime(key)) Warning(line);
}
int ErrorCount() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gErrors;
}
void ResetCounts() {
  std::lock_guard<std::mutex> lock(gMutex);
  gErrors = 0;
  // Lines logged once may appear again after this.
  gOnce.clear();
}
void SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSink = std::move(sink);
}
void SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(gMutex);
  gQuiet = quiet;
}

}  // namespace kb::log
