#pragma once
// Catches what is logged while it lives (counts start again from zero). Captures nest:
// an inner one passes lines on to the outer ones too, and the outer one takes over again
// when the inner one ends.

#include <string>
#include <vector>

#include "platform/runtime/log.h"

namespace kb::test {

struct LogLine {
  log::Level level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture() : outer_(top()) {
    log::ResetCounts();
    top() = this;
    Install(this);
  }
  ~LogCapture() {
    top() = outer_;
    Install(outer_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// An error line contains `part`.
  bool Saw(const std::string& part) const {
    for (auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  /// Any line contains `part`.
  bool Contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  int Count(log::Level level) const {
    int n = 0;
    for (auto& l : lines) n += l.level == level;
    return n;
  }
  int Errors() const { return Count(log::Level::Error); }
  int Warnings() const { return Count(log::Level::Warning); }
  /// Lines that read exactly `text`.
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.text == text;
    return n;
  }
  int CountStartingWith(const std::string& prefix) const {
    int n = 0;
    for (auto& l : lines) n += l.text.rfind(prefix, 0) == 0;
    return n;
  }
  /// The error lines, one a line (for failure messages).
  std::string AllErrors() const {
    std::string out;
    for (auto& e : errors) out += e + "\n";
    return out;
  }

  std::vector<LogLine> lines;  // every line, in order
  std::vector<std::string> errors, warnings;

 private:
  static LogCapture*& top() {
    static LogCapture* t = nullptr;
    return t;
  }
  static void Install(LogCapture* c) {
    if (!c) {
      log::SetSink(nullptr);
      return;
    }
    log::SetSink([c](log::Level l, const std::string& line) {
      for (LogCapture* p = c; p; p = p->outer_) {
        p->lines.push_back({l, line});
        if (l == log::Level::Error) p->errors.push_back(line);
        if (l == log::Level::Warning) p->warnings.push_back(line);
      }
    });
  }
  LogCapture* outer_;
};

}  // namespace kb::test
