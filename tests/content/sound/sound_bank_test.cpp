// The generated sounds: each clip's shape and level, seamless loops, clean one-shot ends,
// and the bank that shares them.

#include "content/sound/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/sound/sound_clips.h"
#include "support/log_capture.h"

namespace kb {
namespace {

// Builds the sound bank and measures the samples of every clip it holds, against a table giving
// each name, whether it loops and its allowed length. One bank is built for the whole suite and
// shared by the tests, which fetch clips from it by name. Tests of sameness and of first use make
// banks of their own, so the shared one stays fully built whatever order the tests run in.
struct ClipCase {
  const char* name;
  bool loop;
  float minSeconds, maxSeconds;
};

const ClipCase kClips[] = {
    {SoundBank::kMenuMusic, true, 10, 30},         {SoundBank::kGameplayMusic, true, 10, 30},
    {SoundBank::kButtonClick, false, 0.02f, 0.1f}, {SoundBank::kCoin, false, 0.2f, 0.8f},
    {SoundBank::kMissionFailed, false, 1, 3},      {SoundBank::kMissionCompleted, false, 1, 3},
    {SoundBank::kEngine, true, 0.2f, 2},           {SoundBank::kSkid, true, 0.5f, 2},
    {SoundBank::kRolling, true, 0.5f, 2},          {SoundBank::kBump, false, 0.1f, 0.5f},
    {SoundBank::kMediumCrash, false, 0.3f, 1.5f},  {SoundBank::kStrongCrash, false, 0.8f, 2.5f},
};

// A clip's samples as floats, whichever way it keeps them.
std::vector<float> Samples(const AudioClip& clip) {
  // Interleaved by frame: with two channels, frame 3 of channel 1 lands at index 3 * 2 + 1 = 7.
  std::vector<float> x(size_t(clip.samples()) * size_t(clip.channels()));
  for (int f = 0; f < clip.samples(); ++f)
    for (int c = 0; c < clip.channels(); ++c)
      x[size_t(f) * size_t(clip.channels()) + size_t(c)] = clip.SampleAt(f, c);
  return x;
}

class GeneratedSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_ = new SoundBank();
    bank_->Build();
  }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  static SoundBank* bank_;
};
SoundBank* GeneratedSounds::bank_ = nullptr;

TEST_F(GeneratedSounds, EveryClipIsAudibleUnclippedAndCleanAtItsEnds) {
  // The loop below walks the table, not the bank, so a sound added to the bank without a row here
  // would go unmeasured; the count catches that.
  ASSERT_EQ(SoundBank::Names().size(), std::size(kClips));
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = bank_->Get(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_EQ(clip->format(), AudioClip::Format::Int16) << "kept in half the room";
    const std::vector<float> x = Samples(*clip);
    float peak = 0, maxStep = 0;
    double energy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      // Checked before the peak, because std::max keeps its first argument when the second is NaN
      // and would hide it.
      ASSERT_TRUE(std::isfinite(x[i])) << "sample " << i;
      peak = std::max(peak, std::fabs(x[i]));
      energy += double(x[i]) * x[i];
      if (i) maxStep = std::max(maxStep, std::fabs(x[i] - x[i - 1]));
    }
    EXPECT_LE(peak, 0.95f);  // headroom: never at full scale
    EXPECT_GE(peak, 0.5f);
    // Root mean square: a clip reaching 0.5 in one sample out of a hundred and silent elsewhere
    // gets at most sqrt(0.25 * 0.01) = 0.05 and fails, though its peak passes.
    EXPECT_GT(std::sqrt(energy / double(x.size())), 0.05);  // not a blip in silence
    if (c.loop) {
      // Going round from the last sample to the first is no bigger a step than any other.
      EXPECT_LE(std::fabs(x.front() - x.back()), maxStep);
    } else {
      // A one-shot starts from and returns to silence, so a jump at either end would be heard as a
      // click.
      EXPECT_LT(std::fabs(x.front()), 1e-3f);
      EXPECT_LT(std::fabs(x.back()), 1e-3f);
    }
  }
}

// Level of the `hz` component of a clip (Goertzel).
float ToneLevel(const AudioClip& clip, float hz) {
  const std::vector<float> x = Samples(clip);
  double w = 6.283185307179586 * hz / clip.frequency(), c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Scaled by 2 / N, so a sine of amplitude 0.5 running whole cycles reads about 0.5 whatever the
  // clip's length. Rounding can take the power just below zero, hence the max before the root.
  return float(2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(x.size()));
}

TEST_F(GeneratedSounds, EngineLoopClosesOnWholeFiringCycles) {
  AudioClipPtr engine = bank_->Get(SoundBank::kEngine);
  // 90 Hz firing: whole cycles in the loop, so any pitch repeats it cleanly.
  double cycles = engine->length() * 90.0;
  EXPECT_NEAR(cycles, std::round(cycles), 1e-6);
  EXPECT_GT(ToneLevel(*engine, 90), 5 * ToneLevel(*engine, 67));
}

TEST_F(GeneratedSounds, CoinRingsAtItsTwoNotes) {
  AudioClipPtr coin = bank_->Get(SoundBank::kCoin);
  float b5 = ToneLevel(*coin, 987.8f), e6 = ToneLevel(*coin, 1318.5f);
  // A pitch near the midpoint of the two notes, as the yardstick: broadband noise would raise all
  // three levels alike and fail the ratios.
  float between = ToneLevel(*coin, 1150);
  EXPECT_GT(b5, 3 * between);
  EXPECT_GT(e6, 3 * between);
}

TEST_F(GeneratedSounds, SameSoundsEveryRunAndOnAnyNumberOfThreads) {
  SoundBank serial;
  // The shared bank was built with the default argument.
  serial.Build(1);
  for (const std::string& name : SoundBank::Names()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(serial.Get(name)->int16Data(), bank_->Get(name)->int16Data());
  }
  EXPECT_NE(sound::MakeMediumCrash(2)->floatData(), sound::MakeMediumCrash(1)->floatData());
  EXPECT_NE(sound::MakeStrongCrash(2)->floatData(), sound::MakeStrongCrash(1)->floatData());
}

TEST_F(GeneratedSounds, BankSharesOneClipPerNameAndRefusesUnknownNames) {
  EXPECT_TRUE(bank_->built());
  EXPECT_EQ(bank_->Get(SoundBank::kCoin), bank_->Get(SoundBank::kCoin));

  SoundBank lazy;
  EXPECT_FALSE(lazy.built());
  AudioClipPtr click = lazy.Get(SoundBank::kButtonClick);  // made on first use
  ASSERT_TRUE(click);
  // Building everything must keep a clip already handed out, or its holder and later callers would
  // have different copies.
  lazy.Build();
  EXPECT_EQ(lazy.Get(SoundBank::kButtonClick), click);

  test::LogCapture log;
  EXPECT_EQ(lazy.Get("horn"), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("'horn'"), std::string::npos);
  EXPECT_NE(log.errors[0].find("crash_strong"), std::string::npos);  // lists what there is
}

}  // namespace
}  // namespace kb
