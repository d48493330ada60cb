/*
 * Renders notes and drum hits by adding samples to a float buffer, then filters, levels and fades
 * the result. Sines come from one shared table read with a 32-bit phase, whose overflow is the
 * step into the next cycle. A note takes two passes: its envelope is worked out per sample, then a
 * cached waveform is read through it. The buffer must have its final length before anything is
 * added, because that length decides where sounds wrap or stop.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <array>
#include <deque>

namespace kb::synth {

namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Holds one entry more than a cycle has steps, so that interpolating from the last step (4095) can
// read entry 4096 without a bounds test. The table is filled on first use.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = float(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// Adds `x` at sample `i` of the buffer, round the end when wrapping.
inline void Put(Buffer& buf, long i, float x, bool wrap) {
  // `i` must not be negative. In a wrapping buffer of 1000 samples, index 1003 lands on sample 3.
  const long n = long(buf.size());
  if (i >= n) {
    if (!wrap) return;
    i %= n;
  }
  buf[size_t(i)] += x;
}

}  // namespace

float Sine(double cycles) {
  // Keeps the fraction of a cycle, for negative input too: -0.25 becomes 0.75, the same point on
  // the sine.
  double f = cycles - std::floor(cycles);
  return Phasor::Sine(uint32_t(f * 4294967296.0));
}

float Phasor::Sine(uint32_t phase) {
  const auto& t = SineTable();
  // The top 12 bits pick the table entry and the low 20 bits say how far to go towards the next
  // one. Phase 2^30, a quarter cycle, gives entry 1024 and fraction 0, the peak.
  uint32_t i = phase >> (32 - kTableBits);
  float frac =
      float(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / float(1u << (32 - kTableBits)));
  return t[i] + (t[i + 1] - t[i]) * frac;
}

// A full cycle is 2^32, so the step per sample is hz / rate of that: 12000 Hz at a rate of 48000
// steps by 2^30, and four samples make one cycle.
Phasor::Phasor(double hz, int rate, double startCycles)
    : phase_(uint32_t((startCycles - std::floor(startCycles)) * 4294967296.0)),
      inc_(uint32_t(std::llround(hz / rate * 4294967296.0))) {}

Biquad::Biquad(Kind kind, float hz, float q, int rate) {
  // The usual bilinear-transform designs.
  double w = kTwoPi * std::clamp<double>(hz, 1.0, 0.49 * rate) / rate;
  // The floor under `q` keeps the division finite, as the clamp above keeps the frequency above
  // zero and below half the sample rate.
  double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.05f));
  double b0, b1, b2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
  switch (kind) {
    case Kind::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      break;
    case Kind::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      break;
    default:
      // Band-pass, with a gain of 1 at the centre frequency whatever the `q`.
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  // Dividing by a0 here lets Process() do without that coefficient.
  b0_ = float(b0 / a0), b1_ = float(b1 / a0), b2_ = float(b2 / a0);
  a1_ = float(a1 / a0), a2_ = float(a2 / a0);
}

// The filter is taken by value, so the caller's copy keeps its state. The first pass only warms up
// that state; its output is dropped.
void FilterLoop(Buffer& loop, Biquad filter) {
  for (float x : loop) filter.Process(x);  // settle on the loop's own signal
  for (float& x : loop) x = filter.Process(x);
}

namespace {

// One cycle of an instrument's waveform (its first `count` harmonics), cached: notes then
// cost one table read per sample whatever their number of harmonics.
struct WaveTable {
  std::vector<float> harmonics;
  size_t count;
  std::vector<float> samples;  // kWaveSize + 1 (the first repeated at the end)
};
constexpr int kWaveSize = 2048;

const std::vector<float>& WaveFor(const std::vector<float>& harmonics, size_t count) {
  // Each thread has its own cache, so no lock is needed. A deque keeps earlier entries in place
  // when one is added at the end, which the returned references rely on.
  static thread_local std::deque<WaveTable> cache;  // stable references
  for (auto& w : cache)
    if (w.count == count && w.harmonics == harmonics) return w.samples;
  WaveTable w{harmonics, count, std::vector<float>(kWaveSize + 1, 0.0f)};
  for (int i = 0; i <= kWaveSize; ++i) {
    double x = 0;
    for (size_t h = 0; h < count; ++h)
      x += harmonics[h] * std::sin(kTwoPi * double(h + 1) * i / kWaveSize);
    w.samples[size_t(i)] = float(x);
  }
  cache.push_back(std::move(w));
  return cache.back().samples;
}

}  // namespace

void AddNote(Buffer& buf, int rate, const Instrument& ins, double start, double seconds, float hz,
             float level, bool wrap) {
  const long n = long(buf.size());
  if (n == 0) return;
  // `start` must not be negative. Without wrapping, a start past the end makes the count below
  // zero or less and the note is skipped.
  long at = long(std::lround(start * rate));
  if (wrap) at %= n;
  long count = long((seconds + ins.release) * rate);
  if (!wrap) count = std::min(count, n - at);
  if (count <= 0) return;
  // Harmonics that would fold over the top of the band are left out.
  size_t harmonics = 0;
  while (harmonics < ins.harmonics.size() && hz * float(harmonics + 1) < 0.45f * rate) ++harmonics;
  // Reached when even the fundamental is too high. At a rate of 48000 the limit is 21600 Hz, so a
  // 5000 Hz note keeps at most four harmonics.
  if (harmonics == 0) return;
  const std::vector<float>& wave = WaveFor(ins.harmonics, harmonics);

  // The envelope first (level included), then the waveform through it.
  static thread_local std::vector<float> env;
  // The vector is reused between notes and may hold old values; the two loops below overwrite
  // every entry from 0 to `count`.
  env.resize(size_t(count));
  // At least one sample, so the ramp never divides by zero and the note starts from 0.
  const long attack = std::min(count, std::max(1L, long(ins.attack * rate)));
  const long hold = long(seconds * rate);
  const long release = std::max(1L, long(ins.release * rate));
  const float fall = float(std::exp(-1.0 / (std::max(ins.decay, 1e-4f) * rate)));
  for (long k = 0; k < attack; ++k) env[size_t(k)] = level * float(k) / float(attack);
  float decayed = 1.0f;
  for (long k = attack; k < count; ++k) {
    env[size_t(k)] = level * (ins.sustain + (1.0f - ins.sustain) * decayed);
    decayed *= fall;
  }
  // The release multiplies what is already there, so a note shorter than its attack fades from the
  // level it had reached.
  for (long k = std::max(hold, 0L); k < count; ++k)
    env[size_t(k)] *= std::max(0.0f, 1.0f - float(k - hold) / float(release));

  constexpr int kShift = 32 - 11;  // kWaveSize = 2^11
  static_assert(kWaveSize == 1 << 11);
  const uint32_t inc = uint32_t(std::llround(double(hz) / rate * 4294967296.0));
  uint32_t phase = 0;
  const float* w = wave.data();
  // Adds samples k0 to k1 of the note. `phase` lives outside the lambda, so the waveform runs on
  // unbroken when the note is split at the buffer's end.
  auto run = [&](long k0, long k1, float* out) {
    if (ins.vibratoDepth > 0 && ins.vibratoHz > 0) {
      // Started at the phase the vibrato has reached by sample k0, so it too continues across a
      // split.
      Phasor vib(ins.vibratoHz, rate, double(k0) * ins.vibratoHz / rate);
      for (long k = k0; k < k1; ++k) {
        uint32_t i = phase >> kShift;
        float frac = float(phase & ((1u << kShift) - 1)) * (1.0f / float(1u << kShift));
        out[k - k0] += env[size_t(k)] * (w[i] + (w[i + 1] - w[i]) * frac);
        phase += uint32_t(double(inc) * (1.0 + ins.vibratoDepth * vib.Next()));
      }
      return;
    }
    for (long k = k0; k < k1; ++k) {
      uint32_t i = phase >> kShift;
      float frac = float(phase & ((1u << kShift) - 1)) * (1.0f / float(1u << kShift));
      out[k - k0] += env[size_t(k)] * (w[i] + (w[i + 1] - w[i]) * frac);
      phase += inc;
    }
  };
  // Up to the end of the buffer, then (wrapping) on from its start.
  long k = 0;
  // A wrapping note longer than the buffer goes round as often as it needs; without wrapping one
  // pass is enough, as `count` was cut to fit.
  while (k < count) {
    long span = std::min(count - k, n - at);
    run(k, k + span, buf.data() + at);
    k += span;
    at = 0;
  }
}

void AddKick(Buffer& buf, int rate, double start, float level) {
  const long first = long(std::lround(start * rate));
  const long count = long(0.35 * rate);
  const float fall = float(std::exp(-1.0 / (0.16 * rate)));
  const double bendFall = std::exp(-1.0 / (0.035 * rate));
  float amp = 1.0f;
  double bend = 1.0;  // exp(-t / 35 ms)
  for (long k = 0; k < count; ++k) {
    // The phase is the integral of the falling frequency 48 + 100·exp(-t / 35 ms). At 35 ms the
    // pitch is about 85 Hz and 3.9 cycles have passed.
    double t = double(k) / rate;
    // The pitch drops from about 150 Hz to 48 Hz in the first few tens of milliseconds.
    double phase = 48.0 * t + 100.0 * 0.035 * (1.0 - bend);
    float attack = std::min(1.0f, float(k) / (0.002f * rate));
    Put(buf, first + k, level * amp * attack * Sine(phase), true);
    amp *= fall;
    bend *= bendFall;
  }
}

// The caller's noise generator advances with every hit, so successive hits differ and the order of
// calls changes the result.
void AddSnare(Buffer& buf, int rate, double start, float level, Noise& noise) {
  const long first = long(std::lround(start * rate));
  const long count = long(0.25 * rate);
  Biquad band(Biquad::Kind::BandPass, 1800.0f, 0.8f, rate);
  const float fallNoise = float(std::exp(-1.0 / (0.07 * rate)));
  const float fallTone = float(std::exp(-1.0 / (0.04 * rate)));
  float an = 1.0f, at = 1.0f;
  for (long k = 0; k < count; ++k) {
    double t = double(k) / rate;
    float attack = std::min(1.0f, float(k) / (0.001f * rate));
    // The noise fades with a 70 ms time constant and the 185 Hz tone with 40 ms, so the tail is
    // mostly noise.
    float x = 0.9f * an * band.Process(noise.Next()) * 2.0f + 0.5f * at * Sine(185.0 * t);
    Put(buf, first + k, level * attack * x, true);
    an *= fallNoise;
    at *= fallTone;
  }
}

void AddHat(Buffer& buf, int rate, double start, float level, Noise& noise) {
  const long first = long(std::lround(start * rate));
  const long count = long(0.06 * rate);
  // The cutoff follows low sample rates down: at 16000 it is 6400 Hz.
  Biquad high(Biquad::Kind::HighPass, std::min(7000.0f, 0.4f * rate), 0.7f, rate);
  const float fall = float(std::exp(-1.0 / (0.015 * rate)));
  float a = 1.0f;
  for (long k = 0; k < count; ++k) {
    Put(buf, first + k, level * a * high.Process(noise.Next()), true);
    a *= fall;
  }
}

void Normalize(Buffer& buf, float peak) {
  float m = 0;
  for (float x : buf) m = std::max(m, std::fabs(x));
  // A silent buffer stays as it is, since there is no peak to divide by.
  if (m <= 0) return;
  const float g = peak / m;
  for (float& x : buf) x *= g;
}

void Saturate(Buffer& buf, float drive) {
  if (drive <= 0) return;
  // The output stays within 1 / drive: with a drive of 2, a sample of 1 becomes about 0.48.
  for (float& x : buf) x = std::tanh(drive * x) / drive;
}

void FadeEdges(Buffer& buf, int rate, float inSeconds, float outSeconds) {
  const size_t n = buf.size();
  // At least one sample is faded at each end, and its factor is 0, so the first and last samples
  // are exactly silent. Fades that overlap multiply.
  const size_t in = std::min(n, size_t(std::max(1.0f, inSeconds * rate)));
  const size_t out = std::min(n, size_t(std::max(1.0f, outSeconds * rate)));
  for (size_t i = 0; i < in; ++i) buf[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) buf[n - 1 - i] *= float(i) / float(out);
}

}  // namespace kb::synth
