#pragma once
// The debug log: lines for developers, never shown to the player.
// Error lines are counted so that a run's report can tell how many there were.

#include <functional>
#include <string>

namespace kb::log {

enum class Level { Info, Warning, Error };

void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
/// Logs an error only the first time `key` is seen in this run.
void ErrorOnce(const std::string& key, const std::string& line);
void WarningOnce(const std::string& key, const std::string& line);

/// Number of error lines written since start (or since ResetCounts).
int ErrorCount();
void ResetCounts();

/// Where lines go (stderr by default). Tests install a sink to read what was logged.
using Sink = std::function<void(Level, const std::string&)>;
void SetSink(Sink sink);
/// Hide info lines on stderr (errors and warnings still show).
void SetQuiet(bool quiet);

}  // namespace kb::log
