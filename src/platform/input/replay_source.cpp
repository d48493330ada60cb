/*
 * Turns recording text into a list of frames, each a frame time with its events, and hands them
 * out one frame per Feed. Load reads the file and leaves the syntax to Parse, which is all or
 * nothing: a bad line gives null, not a shorter replay. NextFrameTime only peeks at the frame
 * under the cursor, so ask for it before Feed, which moves that cursor on.
 */
#include "platform/input/replay_source.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/runtime/log.h"

namespace kb {

std::unique_ptr<ReplaySource> ReplaySource::Parse(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  auto replay = std::unique_ptr<ReplaySource>(new ReplaySource());
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  // Captures n by reference, so each message carries the number of the line being read when it is
  // called.
  auto fail = [&](const std::string& what) {
    error = fileName + ":" + std::to_string(n) + ": " + what;
    return nullptr;
  };
  while (std::getline(in, raw)) {
    ++n;
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (n == 1) {
      if (line != "kerbside-input 1")
        return fail("not an input recording (it must start with \"kerbside-input 1\")");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("frame ", 0) == 0) {
      std::string_view v = line.substr(6);
      float dt = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), dt);
      // The end-pointer check rejects trailing text such as "0.016s"; isfinite is needed because
      // from_chars also accepts "inf" and "nan".
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(dt) || dt < 0)
        return fail("frame time \"" + std::string(v) + "\" is not a number of seconds");
      replay->frames_.push_back({dt, {}});
      continue;
    }
    if (line.rfind("screen ", 0) == 0) {
      int w = 0, h = 0;
      std::istringstream s{std::string(line.substr(7))};
      // Trailing blanks pass, but "screen 800 600 2" fails because the stream is not at its end
      // after the height.
      if (!(s >> w >> h) || w <= 0 || h <= 0 || !(s >> std::ws).eof())
        return fail("screen takes a width and a height in pixels");
      replay->screen_ = std::make_pair(w, h);
      continue;
    }
    if (replay->frames_.empty()) return fail("an event before the first frame line");
    InputEvent e;
    std::string what;
    if (!InputEvent::FromLine(line, e, what)) return fail(what);
    replay->frames_.back().events.push_back(std::move(e));
  }
  if (n == 0) {
    n = 1;
    return fail("the recording is empty");
  }
  return replay;
}

std::unique_ptr<ReplaySource> ReplaySource::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error(path + ": cannot read the input recording (" + std::strerror(errno) + ")");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  auto replay = Parse(ss.str(), path, error);
  if (!replay) log::Error(error);
  return replay;
}

std::optional<float> ReplaySource::NextFrameTime() const {
  if (finished()) return std::nullopt;
  return frames_[next_].dt;
}

bool ReplaySource::Feed(InputState& input) {
  if (finished()) return false;
  // A frame without events still uses up one call and returns true, which keeps later frames in
  // step.
  for (const InputEvent& e : frames_[next_].events) input.Push(e);
  ++next_;
  return true;
}

}  // namespace kb
