// Sound effects: interface sounds, jingles, the car's loops, bumps and crashes.

#include <algorithm>
#include <utility>

#include "content/sound/sound_clips.h"
#include "content/sound/synth.h"

namespace kb::sound {

namespace {

using synth::Biquad;
using synth::Buffer;
using synth::Instrument;
using synth::Noise;
using synth::NoteHz;
using synth::Sine;

constexpr int kSfxRate = 44100;
// The loops' rate divides evenly by the engine's 90 firings a second: 22050 / 90 = 245 samples.
// Changing either number means checking that division again.
constexpr int kLoopRate = 22050;

Buffer Silence(float seconds, int rate) {
  return Buffer(size_t(seconds * rate), 0.0f);
}

// Scaling comes before the fades, so `peak` is measured on the raw mix. The fade-out then brings
// down tails that the buffer's end would cut short.
AudioClipPtr OneShot(const char* name, Buffer buf, int rate, float peak, float fadeOut) {
  synth::Normalize(buf, peak);
  synth::FadeEdges(buf, rate, 0.001f, fadeOut);
  return AudioClip::FromSamples(name, std::move(buf), 1, rate);
}

// There are no edge fades, because they would be heard as a dip each time round. The buffer must
// already join end to start and be built at kLoopRate.
AudioClipPtr Loop(const char* name, Buffer buf, float peak) {
  synth::Normalize(buf, peak);
  return AudioClip::FromSamples(name, std::move(buf), 1, kLoopRate);
}

// A sine whose pitch falls from `fromHz` toward `toHz` with time constant `bend`,
// decaying with time constant `decay`; added from sample `first`.
void AddSweep(Buffer& buf, int rate, long first, float fromHz, float toHz, float bend, float decay,
              float level) {
  const float fall = std::exp(-1.0f / (decay * rate));
  const double bendFall = std::exp(-1.0 / (double(bend) * rate));
  float a = level;
  double b = 1.0;
  // Stops at the buffer's end or at a thousandth of the level, about 6.9 time constants in. A
  // level of zero or less adds nothing, and `first` must not be negative, since only the upper end
  // is tested.
  for (long k = 0; first + k < long(buf.size()) && a > 1e-3f * level; ++k, b *= bendFall) {
    double t = double(k) / rate;
    // Phase is counted in whole turns and is the integral of the falling pitch, toHz + (fromHz -
    // toHz) * exp(-t / bend). From 120 to 50 Hz with bend 0.03, the second term adds at most 70 *
    // 0.03 = 2.1 turns.
    double phase = toHz * t + (fromHz - toHz) * bend * (1.0 - b);
    float attack = std::min(1.0f, float(k) / (0.001f * rate));
    buf[size_t(first + k)] += a * attack * Sine(phase);
    a *= fall;
  }
}

// Filtered noise decaying with time constant `decay`, from sample `first`.
void AddNoiseBurst(Buffer& buf, int rate, long first, Biquad filter, float decay, float level,
                   Noise& noise) {
  // `filter` is a copy that belongs to this burst, while `noise` is shared and moves on for
  // whatever is drawn next. Without an attack ramp, the burst starts at full level.
  const float fall = std::exp(-1.0f / (decay * rate));
  float a = level;
  for (long k = 0; first + k < long(buf.size()) && a > 1e-3f * level; ++k) {
    buf[size_t(first + k)] += a * filter.Process(noise.Next());
    a *= fall;
  }
}

// A decaying sine partial (metal ringing, glass).
void AddPing(Buffer& buf, int rate, long first, float hz, float decay, float level, float phase0) {
  const float fall = std::exp(-1.0f / (decay * rate));
  synth::Phasor osc(hz, rate, phase0);
  float a = level;
  for (long k = 0; first + k < long(buf.size()) && a > 1e-3f * level; ++k) {
    // The half-millisecond ramp, about 22 samples at 44100 Hz, makes the ping start from zero
    // whatever `phase0` is.
    float attack = std::min(1.0f, float(k) / (0.0005f * rate));
    buf[size_t(first + k)] += a * attack * osc.Next();
    a *= fall;
  }
}

// The crunch of bodywork: a run of noise bursts over a band.
void AddCrunch(Buffer& buf, int rate, float untilSeconds, int bursts, float decay, float level,
               Noise& noise) {
  for (int i = 0; i < bursts; ++i) {
    float at = i == 0 ? 0.0f : noise.Range(0.01f, untilSeconds);
    float hz = noise.Range(700.0f, 2600.0f);
    // Later bursts are weaker: halfway through the span the last factor is 0.75, so a burst gets
    // 0.225 to 0.6 of `level`.
    float lv =
        level * (i == 0 ? 1.0f : noise.Range(0.3f, 0.8f)) * (1.0f - 0.5f * at / untilSeconds);
    AddNoiseBurst(buf, rate, long(at * rate), Biquad(Biquad::Kind::BandPass, hz, 0.7f, rate),
                  decay * noise.Range(0.6f, 1.4f), lv * 2.0f, noise);
  }
}

}  // namespace

AudioClipPtr MakeButtonClick() {
  Buffer buf = Silence(0.04f, kSfxRate);
  Noise noise(0xC11Cu);
  AddPing(buf, kSfxRate, 0, 2200.0f, 0.004f, 0.6f, 0.0f);
  // This ping would need about 55 ms to die out, more than the 40 ms buffer holds, so the closing
  // fade ends it.
  AddPing(buf, kSfxRate, 0, 1100.0f, 0.008f, 0.4f, 0.25f);
  AddNoiseBurst(buf, kSfxRate, 0, Biquad(Biquad::Kind::HighPass, 4000.0f, 0.7f, kSfxRate), 0.002f,
                0.3f, noise);
  return OneShot("button_click", std::move(buf), kSfxRate, 0.8f, 0.005f);
}

AudioClipPtr MakeCoin() {
  Buffer buf = Silence(0.45f, kSfxRate);
  const Instrument square{{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f}, 0.002f, 0.3f, 0.3f, 0.01f};
  Instrument ring = square;
  ring.decay = 0.12f;
  ring.sustain = 0.0f;
  ring.release = 0.05f;
  synth::AddNote(buf, kSfxRate, square, 0.0, 0.075, NoteHz(83), 0.5f, false);  // B5
  synth::AddNote(buf, kSfxRate, ring, 0.075, 0.3, NoteHz(88), 0.5f, false);    // E6
  return OneShot("coin", std::move(buf), kSfxRate, 0.85f, 0.02f);
}

AudioClipPtr MakeMissionFailed() {
  Buffer buf = Silence(2.0f, kSfxRate);
  Instrument brass{{1.0f, 0.7f, 0.5f, 0.35f, 0.2f, 0.1f}, 0.03f, 0.6f, 0.6f, 0.15f};
  Instrument last = brass;
  last.vibratoHz = 5.0f;
  last.vibratoDepth = 0.015f;
  last.release = 0.3f;
  const int notes[3] = {67, 66, 65};  // G4, F#4, F4, then a long E4
  // Each note is doubled an octave lower and softer. The long last note starts at 0.9 s; with 0.75
  // s held and 0.3 s of release it ends at 1.95 s, inside the 2 s buffer.
  for (int i = 0; i < 3; ++i) {
    synth::AddNote(buf, kSfxRate, brass, i * 0.3, 0.26, NoteHz(notes[i]), 0.5f, false);
    synth::AddNote(buf, kSfxRate, brass, i * 0.3, 0.26, NoteHz(notes[i] - 12), 0.2f, false);
  }
  synth::AddNote(buf, kSfxRate, last, 0.9, 0.75, NoteHz(64), 0.5f, false);
  synth::AddNote(buf, kSfxRate, last, 0.9, 0.75, NoteHz(52), 0.2f, false);
  return OneShot("mission_failed", std::move(buf), kSfxRate, 0.85f, 0.05f);
}

AudioClipPtr MakeMissionCompleted() {
  Buffer buf = Silence(1.7f, kSfxRate);
  Instrument brass{{1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.1f}, 0.015f, 0.5f, 0.6f, 0.3f};
  Instrument bell{{1.0f, 0.0f, 0.2f}, 0.002f, 0.15f, 0.0f, 0.05f};
  const int run[3] = {72, 76, 79};  // C5 E5 G5
  // Three quick steps at 0, 0.12 and 0.24 s lead into the chord at 0.36 s, which is held until
  // 1.26 s.
  for (int i = 0; i < 3; ++i)
    synth::AddNote(buf, kSfxRate, brass, i * 0.12, 0.11, NoteHz(run[i]), 0.45f, false);
  for (int midi : {72, 76, 79, 84})  // the held C major chord
    synth::AddNote(buf, kSfxRate, brass, 0.36, 0.9, NoteHz(midi), 0.25f, false);
  for (int i = 0; i < 6; ++i)  // sparkle over the chord
    synth::AddNote(buf, kSfxRate, bell, 0.4 + i * 0.08, 0.05, NoteHz(96 + (i % 3) * 4), 0.12f,
                   false);
  return OneShot("mission_completed", std::move(buf), kSfxRate, 0.85f, 0.05f);
}

// Treats the buffer as a ring: pulses are laid one period apart, and what passes the end carries
// on at the start. Steady tones and a filter then go over the whole.
AudioClipPtr MakeEngineLoop() {
  // 40 firing cycles of exactly 245 samples each at 90 Hz: the loop closes on a cycle.
  const int cycles = 40, period = kLoopRate / 90;
  Buffer buf(size_t(cycles * period), 0.0f);
  const long n = long(buf.size());
  Noise noise(0xE61E5u);
  for (int c = 0; c < cycles; ++c) {
    // A four-cylinder lope: every fourth firing a little stronger, all a little uneven.
    float a = (c % 4 == 0 ? 1.0f : 0.85f) * noise.Range(0.9f, 1.0f);
    for (long k = 0; k < 2L * period; ++k) {
      double tau = double(k) / kLoopRate;
      float pulse = 0.6f * std::exp(float(-tau / 0.006)) * Sine(320.0 * tau) +
                    0.25f * std::exp(float(-tau / 0.004)) * noise.Next();
      // The last firing, c = 39, reaches 9555 + 245 = 9800 at k = 245 and wraps to sample 0.
      buf[size_t((long(c) * period + k) % n)] += a * pulse;
    }
  }
  for (long i = 0; i < n; ++i) {
    double t = double(i) / kLoopRate;
    // In 9800 samples these tones make exactly 40 and 80 cycles, so they close as well.
    buf[size_t(i)] += 0.35f * Sine(90.0 * t) + 0.2f * Sine(180.0 * t + 0.11);
  }
  synth::FilterLoop(buf, Biquad(Biquad::Kind::LowPass, 2000.0f, 0.7f, kLoopRate));
  return Loop("engine", std::move(buf), 0.85f);
}

AudioClipPtr MakeSkid() {
  Buffer buf = Silence(1.0f, kLoopRate);
  const long n = long(buf.size());
  Noise noise(0x5C1Du);
  Buffer hiss(buf.size());
  for (float& x : hiss) x = noise.Next();
  synth::FilterLoop(hiss, Biquad(Biquad::Kind::BandPass, 2200.0f, 1.2f, kLoopRate));
  // 850 Hz with a 7 Hz wobble and a 3 Hz swell: whole cycles of each in the second.
  const double fc = 850.0, vr = 7.0, depth = 0.025, vib = depth * fc / (synth::kTwoPi * vr);
  for (long i = 0; i < n; ++i) {
    double t = double(i) / kLoopRate;
    // The wobble is put into the phase, whose slope is fc * (1 + depth * sin), so the pitch swings
    // 21.25 Hz either side of 850. After one second the cosine is back at 1 and the phase is 850
    // whole turns, which closes the loop.
    double phase = fc * t + vib * (1.0 - std::cos(synth::kTwoPi * vr * t));
    float tone = Sine(phase) + 0.35f * Sine(2 * phase) + 0.15f * Sine(3 * phase);
    float swell = 1.0f + 0.2f * Sine(3.0 * t);
    buf[size_t(i)] = 0.6f * swell * tone + 1.5f * hiss[size_t(i)];
  }
  return Loop("skid", std::move(buf), 0.85f);
}

AudioClipPtr MakeRolling() {
  Buffer low = Silence(1.0f, kLoopRate);
  Noise noise(0x4011u);
  for (float& x : low) x = noise.Next();
  // Copied before `low` is filtered, so both bands come from the same raw noise.
  Buffer mid = low;
  synth::FilterLoop(low, Biquad(Biquad::Kind::LowPass, 180.0f, 0.7f, kLoopRate));
  synth::FilterLoop(mid, Biquad(Biquad::Kind::BandPass, 600.0f, 0.8f, kLoopRate));
  for (size_t i = 0; i < low.size(); ++i) {
    double t = double(i) / kLoopRate;
    float tread = 1.0f + 0.15f * Sine(8.0 * t);  // 8 whole cycles in the loop
    low[i] = tread * (low[i] + 0.25f * mid[i]);
  }
  return Loop("rolling", std::move(low), 0.8f);
}

AudioClipPtr MakeBump() {
  Buffer buf = Silence(0.3f, kSfxRate);
  Noise noise(0xB0u);
  AddSweep(buf, kSfxRate, 0, 120.0f, 50.0f, 0.03f, 0.07f, 1.0f);
  AddNoiseBurst(buf, kSfxRate, 0, Biquad(Biquad::Kind::LowPass, 800.0f, 0.7f, kSfxRate), 0.015f,
                1.2f, noise);
  for (float at : {0.05f, 0.09f})  // the body rattles after the hit
    AddNoiseBurst(buf, kSfxRate, long(at * kSfxRate),
                  Biquad(Biquad::Kind::BandPass, 2500.0f, 1.0f, kSfxRate), 0.01f, 0.3f, noise);
  return OneShot("bump", std::move(buf), kSfxRate, 0.85f, 0.03f);
}

AudioClipPtr MakeMediumCrash(uint32_t seed) {
  Buffer buf = Silence(0.7f, kSfxRate);
  Noise noise(0xC0A5u + seed * 7919u);
  AddSweep(buf, kSfxRate, 0, 90.0f, 40.0f, 0.04f, 0.12f, 0.8f);
  AddCrunch(buf, kSfxRate, 0.25f, 7, 0.06f, 0.9f, noise);
  // Drawn after the crunch from the same noise stream, so changing the number of bursts also
  // shifts this pitch.
  const float base = noise.Range(380.0f, 460.0f);
  // Uneven ratios sound like struck metal rather than a note: a base of 400 Hz gives 400, 1104,
  // 2160 and 3560 Hz.
  const float ratios[4] = {1.0f, 2.76f, 5.4f, 8.9f};
  const float decays[4] = {0.25f, 0.18f, 0.1f, 0.06f};
  for (int i = 0; i < 4; ++i)
    AddPing(buf, kSfxRate, 0, base * ratios[i], decays[i], 0.25f / (1 + i), noise.Range(0, 1));
  // Saturating changes the peak, so it has to come before OneShot scales the result.
  synth::Saturate(buf, 1.5f);
  return OneShot("crash_medium", std::move(buf), kSfxRate, 0.9f, 0.05f);
}

AudioClipPtr MakeStrongCrash(uint32_t seed) {
  Buffer buf = Silence(1.4f, kSfxRate);
  Noise noise(0x5A0Bu + seed * 104729u);
  AddSweep(buf, kSfxRate, 0, 70.0f, 32.0f, 0.05f, 0.2f, 1.0f);
  AddCrunch(buf, kSfxRate, 0.5f, 14, 0.09f, 1.0f, noise);
  const float base = noise.Range(250.0f, 330.0f);
  const float ratios[5] = {1.0f, 2.3f, 3.9f, 6.1f, 9.7f};
  for (int i = 0; i < 5; ++i)
    AddPing(buf, kSfxRate, long(noise.Range(0, 0.03f) * kSfxRate), base * ratios[i],
            0.35f / (1 + 0.5f * i), 0.2f / (1 + i), noise.Range(0, 1));
  for (int i = 0; i < 25; ++i) {  // glass and bits settling
    // Later pieces are quieter: the factor 1.3 - at runs from 1.2 down to 0.1. It must stay above
    // zero, or AddPing adds nothing.
    float at = noise.Range(0.1f, 1.2f);
    AddPing(buf, kSfxRate, long(at * kSfxRate), noise.Range(2500.0f, 6000.0f),
            noise.Range(0.02f, 0.05f), noise.Range(0.05f, 0.15f) * (1.3f - at), noise.Range(0, 1));
  }
  synth::Saturate(buf, 2.0f);
  return OneShot("crash_strong", std::move(buf), kSfxRate, 0.9f, 0.08f);
}

}  // namespace kb::sound
