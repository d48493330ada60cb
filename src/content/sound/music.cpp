// The two music loops: a calm one for the menus and a driving one for play.

#include <utility>

#include "content/sound/sound_clips.h"
#include "content/sound/synth.h"

namespace kb::sound {

namespace {

using synth::Instrument;
using synth::NoteHz;

constexpr int kMusicRate = 22050;
constexpr float kMusicPeak = 0.7f;

struct Chord {
  int root;      // bass note (MIDI)
  int tones[3];  // chord notes (MIDI)
};

struct MelodyNote {
  int midi;  // -1 = rest
  float beats;
};

// No edge fades here: both tunes repeat, and a fade would leave a gap at the join.
AudioClipPtr Finish(const char* name, synth::Buffer buf) {
  synth::Normalize(buf, kMusicPeak);
  return AudioClip::FromSamples(name, std::move(buf), 1, kMusicRate);
}

}  // namespace

AudioClipPtr MakeMenuMusic() {
  const double beat = 60.0 / 96.0;
  const int bars = 8;
  // 32 beats of 0.625 s make 20 s, or 441000 samples. A length that is not whole bars would make
  // the tune stumble when it repeats.
  synth::Buffer buf(size_t(bars * 4 * beat * kMusicRate), 0.0f);
  // A minor: Am, F, C, G, two bars each.
  const Chord chords[4] = {
      {45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {60, 64, 67}}, {43, {55, 59, 62}}};
  Instrument pad{{1.0f, 0.25f, 0.1f}, 0.4f, 2.0f, 0.6f, 0.6f};
  Instrument bass{{1.0f, 0.5f, 0.2f}, 0.01f, 0.5f, 0.2f, 0.1f};
  Instrument bell{{1.0f, 0.15f, 0.3f, 0.05f}, 0.003f, 0.25f, 0.0f, 0.05f};
  Instrument lead{{1.0f, 0.4f, 0.15f, 0.08f}, 0.02f, 0.8f, 0.4f, 0.15f, 5.0f, 0.004f};
  synth::Noise noise(0xA11CEu);

  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = chords[bar / 2];
    const double t0 = bar * 4 * beat;
    // The pad is struck once per chord, on the first of its two bars, and held for 8 * 0.625 - 0.3
    // = 4.7 s.
    if (bar % 2 == 0)
      for (int tone : c.tones)
        synth::AddNote(buf, kMusicRate, pad, t0, 8 * beat - 0.3, NoteHz(tone), 0.12f, true);
    for (int b : {0, 2})
      synth::AddNote(buf, kMusicRate, bass, t0 + b * beat, 1.2 * beat, NoteHz(c.root), 0.35f, true);
    // Steps up and back down through the chord an octave higher, twice a bar: over Am it plays 69,
    // 72, 76, 72.
    const int arp[4] = {0, 1, 2, 1};
    for (int e = 0; e < 8; ++e)
      synth::AddNote(buf, kMusicRate, bell, t0 + e * beat / 2, 0.3,
                     NoteHz(c.tones[arp[e % 4]] + 12), 0.12f, true);
    for (int b = 0; b < 4; ++b) synth::AddHat(buf, kMusicRate, t0 + (b + 0.5) * beat, 0.05f, noise);
  }

  // Each row must add up to 8 beats to stay over its two-bar chord; the four rows fill the 32
  // beats.
  const std::vector<MelodyNote> melody = {
      {76, 2}, {72, 2}, {69, 3}, {-1, 1},           // Am
      {77, 2}, {76, 1}, {72, 1}, {69, 3}, {-1, 1},  // F
      {79, 2}, {76, 2}, {72, 1}, {74, 1}, {76, 2},  // C
      {74, 2}, {71, 2}, {67, 3}, {-1, 1},           // G
  };
  double t = 0;
  for (const MelodyNote& n : melody) {
    if (n.midi >= 0)
      synth::AddNote(buf, kMusicRate, lead, t, n.beats * beat * 0.9, NoteHz(n.midi), 0.2f, true);
    // Time moves on for rests too. A note is held for 90% of its length, so a 2-beat note gets
    // 1.125 s of its 1.25 s.
    t += n.beats * beat;
  }
  return Finish("menu_music", std::move(buf));
}

AudioClipPtr MakeGameplayMusic() {
  const double beat = 60.0 / 128.0;
  const int bars = 8;
  // At 0.46875 s a beat, the 32 beats make 15 s, or 330750 samples.
  synth::Buffer buf(size_t(bars * 4 * beat * kMusicRate), 0.0f);
  // E minor: Em, C, G, D, two bars each.
  const Chord chords[4] = {
      {40, {64, 67, 71}}, {36, {60, 64, 67}}, {43, {67, 71, 74}}, {38, {62, 66, 69}}};
  Instrument bass{{1.0f, 0.6f, 0.35f, 0.2f, 0.1f}, 0.005f, 0.15f, 0.3f, 0.03f};
  Instrument pluck{{1.0f, 0.3f, 0.2f, 0.1f}, 0.002f, 0.12f, 0.0f, 0.03f};
  Instrument pad{{1.0f, 0.3f, 0.12f}, 0.2f, 1.5f, 0.5f, 0.4f};
  synth::Noise noise(0xD21E5u);

  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = chords[bar / 2];
    const double t0 = bar * 4 * beat;
    if (bar % 2 == 0)
      for (int tone : c.tones)
        synth::AddNote(buf, kMusicRate, pad, t0, 8 * beat - 0.2, NoteHz(tone - 12), 0.06f, true);
    // The bass jumps an octave on the third and seventh eighths, which are beats 2 and 4, together
    // with the snare below.
    const int octave[8] = {0, 0, 12, 0, 0, 0, 12, 0};
    for (int e = 0; e < 8; ++e)
      synth::AddNote(buf, kMusicRate, bass, t0 + e * beat / 2, 0.2, NoteHz(c.root + octave[e]),
                     0.3f, true);
    const int arp[4] = {0, 1, 2, 3};
    for (int s = 0; s < 16; ++s) {
      int i = arp[s % 4];
      // The fourth step is the chord's first tone two octaves up, so Em runs 76, 79, 83, 88.
      int midi = i < 3 ? c.tones[i] + 12 : c.tones[0] + 24;
      synth::AddNote(buf, kMusicRate, pluck, t0 + s * beat / 4, 0.1, NoteHz(midi), 0.09f, true);
    }
    // The hat between beats is louder than the one on the beat, 0.1 against 0.06, which pushes the
    // rhythm along.
    for (int b = 0; b < 4; ++b) {
      synth::AddKick(buf, kMusicRate, t0 + b * beat, 0.6f);
      if (b % 2 == 1) synth::AddSnare(buf, kMusicRate, t0 + b * beat, 0.35f, noise);
      synth::AddHat(buf, kMusicRate, t0 + b * beat, 0.06f, noise);
      synth::AddHat(buf, kMusicRate, t0 + (b + 0.5) * beat, 0.1f, noise);
    }
  }
  return Finish("gameplay_music", std::move(buf));
}

}  // namespace kb::sound
