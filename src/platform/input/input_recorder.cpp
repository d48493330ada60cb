/*
 * Writes a text recording through one stream, which Open creates and the recorder then owns. Open
 * writes the format line, SetScreenSize may add a screen line, and each RecordFrame adds a frame
 * line and that frame's events. Write errors stick to the stream until Flush finds them.
 */
#include "platform/input/input_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/runtime/log.h"

namespace kb {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    log::Error(path + ": cannot write the input recording (" + std::strerror(errno) + ")");
    return nullptr;
  }
  out << "kerbside-input 1\n";
  return std::unique_ptr<InputRecorder>(new InputRecorder(path, std::move(out)));
}

InputRecorder::InputRecorder(std::string path, std::ofstream out)
    : path_(std::move(path)), out_(std::move(out)) {}

InputRecorder::~InputRecorder() {
  Flush();
}

void InputRecorder::SetScreenSize(int width, int height) {
  out_ << "screen " << width << " " << height << "\n";
}

void InputRecorder::RecordFrame(const InputState& input) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, input.frameTime());
  out_ << "frame " << std::string_view(buf, r.ptr - buf) << "\n";
  for (const InputEvent& e : input.appliedEvents()) out_ << e.ToLine() << "\n";
  // Flushes at frames 60, 120 and so on, so a crash loses only the frames since then.
  if (++frames_ % 60 == 0) Flush();
}

void InputRecorder::Flush() {
  out_.flush();
  // A failed stream stays failed, so failed_ keeps this to one log line.
  if (!out_ && !failed_) {
    failed_ = true;
    log::Error(path_ + ": writing the input recording failed; it stops here");
  }
}

}  // namespace kb
