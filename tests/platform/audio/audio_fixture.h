#pragma once
// Shared pieces of the audio tests: a scene with a loopback device, test tones, and
// measurements of the rendered mix.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "support/log_capture.h"

namespace kb::test {

constexpr int kRate = 48000;

/// A mono sine tone, `seconds` long.
inline AudioClipPtr Tone(float hz, float seconds, float amplitude = 0.5f,
                         const std::string& name = "tone") {
  int n = int(seconds * kRate);
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * i / kRate);
  return AudioClip::FromSamples(name, std::move(s), 1, kRate);
}

/// One channel (0 left, 1 right) of an interleaved stereo buffer.
inline std::vector<float> Channel(const std::vector<float>& st, int ch, size_t skipFrames = 0) {
  std::vector<float> out;
  for (size_t i = skipFrames * 2 + size_t(ch); i < st.size(); i += 2) out.push_back(st[i]);
  return out;
}

inline float Rms(const std::vector<float>& x) {
  double s = 0;
  for (float v : x) s += double(v) * v;
  return x.empty() ? 0.0f : float(std::sqrt(s / double(x.size())));
}

inline float Peak(const std::vector<float>& x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

/// Rising zero crossings per second.
inline float Frequency(const std::vector<float>& x) {
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0 && x[i] >= 0) ++crossings;
  return float(crossings) * kRate / float(x.size());
}

/// Amplitude of the `hz` component (Goertzel).
inline float ToneLevel(const std::vector<float>& x, float hz) {
  double w = 2.0 * 3.14159265358979 * hz / kRate, c = 2.0 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return float(2.0 * std::sqrt(std::max(power, 0.0)) / double(x.size()));
}

/// An engine with the audio system on a loopback device.
class LoopbackScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(audio.CreateLoopback(kRate));
    engine.services().audio = &audio;
    engine.AddModule(&audio);
  }
  AudioSource& MakeSource(const std::string& name = "speaker", AudioClipPtr clip = nullptr) {
    auto& src = engine.CreateObject(name).AddComponent<AudioSource>();
    if (clip) src.setClip(std::move(clip));
    return src;
  }
  /// Renders `seconds` of mix and returns it (stereo interleaved).
  std::vector<float> Listen(float seconds) { return audio.Render(int(seconds * kRate)); }

  Engine engine;
  AudioSystem audio{engine};
};

}  // namespace kb::test
