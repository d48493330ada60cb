#pragma once
// Building blocks for the sounds the game synthesises at start-up: a table sine, noise,
// filters, enveloped notes and drum hits, and the finishing steps (level, fades).
//
// Loops are rendered "around the clock": whatever rings past the end of a loop buffer is
// added at its start, and loop filters run twice round so that their state at the end
// matches the start. A buffer made that way repeats without a click.

#include <cmath>
#include <cstdint>
#include <vector>

namespace kb::synth {

using Buffer = std::vector<float>;

constexpr double kTwoPi = 6.283185307179586;

/// sin(2π·cycles), from a table (fast enough for a few million samples at start-up).
float Sine(double cycles);

/// A sine oscillator with a fixed-point phase: exact pitch, one table read per sample.
class Phasor {
 public:
  Phasor(double hz, int rate, double startCycles = 0);
  float Next() {
    float x = Sine(phase_);
    phase_ += inc_;
    return x;
  }
  /// sin(2π·phase/2³²) from the table.
  static float Sine(uint32_t phase);

 private:
  uint32_t phase_, inc_;
};

/// Frequency of a MIDI note number, Hz (69 = A4 = 440 Hz).
inline float NoteHz(int midi) {
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

/// White noise in -1..1 from a fixed seed, so every run sounds the same.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x1234567u) : s_(seed ? seed : 1u) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(int32_t(s_)) * (1.0f / 2147483648.0f);
  }
  /// Uniform in lo..hi.
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t s_;
};

/// A second-order filter (low-pass, high-pass or band-pass), transposed direct form II.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, float hz, float q, int rate);
  float Process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0; }

 private:
  float b0_, b1_, b2_, a1_, a2_;
  float z1_ = 0, z2_ = 0;
};

/// Filters a loop in place so that it still repeats seamlessly.
void FilterLoop(Buffer& loop, Biquad filter);

/// An additive instrument: harmonic levels, an attack, an exponential fall toward a
/// sustain level, and a release after the note's length.
struct Instrument {
  std::vector<float> harmonics{1.0f};     ///< level of harmonic 1, 2, 3...
  float attack = 0.005f;                  ///< seconds
  float decay = 0.3f;                     ///< time constant of the fall, seconds
  float sustain = 0.0f;                   ///< level the fall settles at, 0..1
  float release = 0.08f;                  ///< seconds to silence after the note's length
  float vibratoHz = 0, vibratoDepth = 0;  ///< depth as a fraction of the frequency
};

/// Adds one note (`seconds` long plus the release) at `start` seconds. With `wrap` the
/// part past the end of the buffer is added at its start.
void AddNote(Buffer& buf, int rate, const Instrument& ins, double start, double seconds, float hz,
             float level, bool wrap);

/// Drum hits for the music, added at `start` seconds (wrapping round the buffer).
void AddKick(Buffer& buf, int rate, double start, float level);
void AddSnare(Buffer& buf, int rate, double start, float level, Noise& noise);
void AddHat(Buffer& buf, int rate, double start, float level, Noise& noise);

/// Scales so that the loudest sample is `peak`.
void Normalize(Buffer& buf, float peak);
/// Soft limiting for loud, dense sounds (crashes): tanh with unity slope at 0.
void Saturate(Buffer& buf, float drive);
/// Linear fades at both ends of a one-shot so it starts and ends on silence.
void FadeEdges(Buffer& buf, int rate, float inSeconds, float outSeconds);

}  // namespace kb::synth
