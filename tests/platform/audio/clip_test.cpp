// Clips from samples and from sound files, and the errors for bad ones.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio_fixture.h"
#include "support/temp_dir.h"

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Checks how clips are made from raw samples, converted to 16 bits and loaded from sound files,
// and that bad input yields no clip and one logged error. MakeWav assembles a WAVE file in memory
// from a layout, the ClipFiles fixture writes it to a temporary directory, and the loaders read it
// back for comparison with the known ramp. Most of the broken files are cut or altered copies of a
// good one, so their byte offsets depend on the chunk order MakeWav writes. The last test carries
// a loaded clip on to a loopback device and listens for it.
struct WavLayout {
  uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
};

// WAVE numbers are little-endian, so the low byte goes first whatever the host's order: 0x0102
// becomes 02 01.
void Put16(std::string& s, uint16_t v) {
  s.append({char(v & 0xFF), char(v >> 8)});
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

/// A WAVE file of the given layout holding `frames` frames of a ramp -0.5..0.5.
std::string MakeWav(const WavLayout& w, int frames) {
  std::string data;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < w.channels; ++c) {
      // The first channel climbs from -0.5 towards 0.5 and any other is its mirror image, so
      // mixed-up channels show. Frame 750 of 1000 gives 0.25 on the left and -0.25 on the right.
      double v = (c == 0 ? 1.0 : -1.0) * (double(f) / frames - 0.5);
      if (w.tag == 3) {
        float fv = float(v);
        uint32_t u;
        // Copies the float's bit pattern unchanged; a cast would convert its value to an integer.
        std::memcpy(&u, &fv, 4);
        Put32(data, u);
      } else if (w.bits == 8) {
        // 8-bit WAVE samples are unsigned with silence at 128: -0.5 gives -63.5, rounded away from
        // zero to -64, and is stored as 64.
        data.push_back(char(uint8_t(128 + std::lround(v * 127))));
      } else if (w.bits == 16) {
        Put16(data, uint16_t(int16_t(std::lround(v * 32767))));
      } else if (w.bits == 24) {
        int32_t i = int32_t(std::lround(v * 8388607));
        // The low three bytes of the two's complement value, lowest first; the sign survives in
        // the top bit of the third.
        data.append({char(i & 0xFF), char((i >> 8) & 0xFF), char((i >> 16) & 0xFF)});
      } else {
        Put32(data, uint32_t(int32_t(std::lround(v * 2147483647.0))));
      }
    }
  std::string fmt;
  bool ext = w.tag == 0xFFFE;
  Put16(fmt, w.tag);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  // Bytes per second, then bytes per frame: the default layout gives 22050 * 1 * 16 / 8 = 44100
  // and 2.
  Put32(fmt, w.rate * w.channels * w.bits / 8);
  Put16(fmt, uint16_t(w.channels * w.bits / 8));
  Put16(fmt, w.bits);
  if (ext) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16 of
    // sub-format.
    Put16(fmt, 22);
    Put16(fmt, w.bits);
    Put32(fmt, 0);
    Put16(fmt, 1);  // sub-format PCM
    // Fills the sub-format up to its 16 bytes, completing the 22 announced.
    fmt.append(14, '\0');
  }
  std::string out = "RIFF";
  // Counts everything after this field: the WAVE tag, then the fmt, LIST and data chunks with
  // their 8-byte headers. For 100 default frames that is 4 + 24 + 12 + 208 = 248, in a file of 256
  // bytes. Adding a chunk means adding it here too.
  Put32(out, uint32_t(4 + 8 + fmt.size() + 8 + 4 + 8 + data.size()));
  out += "WAVE";
  out += "LIST";  // a chunk the reader must skip
  Put32(out, 4);
  out += "INFO";
  out += "fmt ";
  Put32(out, uint32_t(fmt.size()));
  out += fmt;
  out += "data";
  Put32(out, uint32_t(data.size()));
  out += data;
  return out;
}

class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<kb::test::TempDir>();
    dir_ = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::unique_ptr<kb::test::TempDir> temp_;
  fs::path dir_;
};

TEST(AudioClip, FromSamples) {
  auto mono = AudioClip::FromSamples("beep", {0.0f, 0.5f, -0.5f, 0.25f}, 1, 8000);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->samples(), 4);
  EXPECT_FLOAT_EQ(mono->length(), 0.0005f);
  EXPECT_FLOAT_EQ(mono->SampleAt(2), -0.5f);
  // Reading past the end gives silence, not an error.
  EXPECT_EQ(mono->SampleAt(9), 0.0f);

  auto st = AudioClip::FromSamples16("st", {16384, -16384, 0, 32767}, 2, 44100);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->format(), AudioClip::Format::Int16);
  EXPECT_EQ(st->samples(), 2);
  // The second argument picks the channel: frame 0 on the right is -16384 / 32768 = -0.5.
  EXPECT_FLOAT_EQ(st->SampleAt(0, 1), -0.5f);
  EXPECT_NE(mono->id(), st->id());
}

// Floats to 16-bit: each sample to the nearest step, full scale and beyond held at the
// ends, a broken sample silent; the layout and name stay.
TEST(AudioClip, AsInt16KeepsTheSoundInHalfTheRoom) {
  const float nan = std::nanf("");
  auto f =
      AudioClip::FromSamples("tone", {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 3.0f, -3.0f, nan}, 2, 22050);
  ASSERT_TRUE(f);
  auto s = AudioClip::AsInt16(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->format(), AudioClip::Format::Int16);
  EXPECT_EQ(s->name(), "tone");
  EXPECT_EQ(s->channels(), 2);
  EXPECT_EQ(s->frequency(), 22050);
  EXPECT_EQ(s->samples(), f->samples());
  EXPECT_EQ(s->int16Data(),
            (std::vector<int16_t>{0, 16384, -8192, 32767, -32768, 32767, -32768, 0}));
  // Only the first three samples are compared, as 0, 0.5 and -0.25 fall exactly on 16-bit steps; i
  // / 2 is the frame and i % 2 the channel.
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(s->SampleAt(i / 2, i % 2), f->SampleAt(i / 2, i % 2)) << i;
  EXPECT_EQ(AudioClip::AsInt16(s), s) << "already 16-bit";
  EXPECT_EQ(AudioClip::AsInt16(nullptr), nullptr);
}

TEST(AudioClip, BadLayoutsAreRefusedWithOneLineEach) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::FromSamples("a", {0, 0, 0}, 2, 44100));  // half a frame
  EXPECT_FALSE(AudioClip::FromSamples("b", {0, 0, 0}, 3, 44100));  // three channels
  EXPECT_FALSE(AudioClip::FromSamples("c", {0}, 1, 10));           // absurd rate
  EXPECT_FALSE(AudioClip::FromSamples("d", {}, 1, 44100));         // empty
  EXPECT_EQ(log.Count(log::Level::Error), 4);
}

TEST_F(ClipFiles, ReadsTheCommonWaveLayouts) {
  struct Case {
    WavLayout layout;
    AudioClip::Format format;
  };
  const Case cases[] = {
      {{1, 1, 22050, 16}, AudioClip::Format::Int16},
      {{1, 2, 44100, 16}, AudioClip::Format::Int16},
      {{1, 1, 8000, 8}, AudioClip::Format::Float32},
      {{1, 2, 48000, 24}, AudioClip::Format::Float32},
      {{1, 1, 48000, 32}, AudioClip::Format::Float32},
      {{3, 2, 44100, 32}, AudioClip::Format::Float32},
      {{0xFFFE, 1, 44100, 16}, AudioClip::Format::Int16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout.bits) + " bits, " + std::to_string(c.layout.channels) +
                 " channels, tag " + std::to_string(c.layout.tag));
    auto clip = AudioClip::LoadWav(Write("ramp.wav", MakeWav(c.layout, 1000)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "ramp");
    EXPECT_EQ(clip->format(), c.format);
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->frequency(), int(c.layout.rate));
    EXPECT_EQ(clip->samples(), 1000);
    // One 8-bit step is 1/128, about 0.008, so that layout needs the wider tolerance; a 16-bit
    // step is about 0.00003.
    float tol = c.layout.bits == 8 ? 0.01f : 1e-4f;
    EXPECT_NEAR(clip->SampleAt(0), -0.5f, tol);
    EXPECT_NEAR(clip->SampleAt(750), 0.25f, tol);
    if (c.layout.channels == 2) {
      EXPECT_NEAR(clip->SampleAt(750, 1), -0.25f, tol);
    }
  }
}

TEST_F(ClipFiles, BrokenFilesGiveOneErrorLineAndNoClip) {
  std::string good = MakeWav({}, 100);
  // Ends just before the data chunk's tag, leaving a complete format chunk with no sound after it.
  std::string noData = good.substr(0, good.find("data"));
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string threeCh = MakeWav({1, 3, 22050, 16}, 10);
  std::string adpcm = good;
  // The tag's low byte sits 8 past the chunk's start, after its 4-byte name and 4-byte size.
  adpcm[good.find("fmt ") + 8] = 2;  // format tag 2: compressed
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // The cut at 40 bytes falls inside the format chunk: 12 bytes of RIFF header, 12 of LIST and 8
  // of chunk header leave only 8 of its 16.
  const Case cases[] = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"not a wave", badMagic, "not a RIFF/WAVE file"},
      {"truncated header", good.substr(0, 40), "format chunk is truncated"},
      {"no data", noData, "no data chunk"},
      {"three channels", threeCh, "only mono and stereo"},
      {"compressed", adpcm, "only PCM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so the count of one belongs to this file alone.
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(Write("bad.wav", c.bytes)));
    EXPECT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_TRUE(log.Contains(c.why)) << (log.lines.empty() ? "" : log.lines[0].text);
    EXPECT_TRUE(log.Contains("bad.wav"));
  }
}

TEST_F(ClipFiles, TruncatedDataKeepsTheWholeFrames) {
  std::string wav = MakeWav({1, 2, 22050, 16}, 100);
  // 100 stereo 16-bit frames take 400 bytes and the header still says so, but 394 remain: 98 whole
  // frames of 4 bytes, with the odd 2 bytes dropped.
  auto clip = AudioClip::LoadWav(Write("cut.wav", wav.substr(0, wav.size() - 6)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 98);
}

TEST_F(ClipFiles, LoadPicksTheReaderAndReportsWhatItCannotRead) {
  // The upper-case extension must find the WAVE reader too.
  EXPECT_TRUE(AudioClip::Load(Write("RAMP.WAV", MakeWav({}, 50))));
  struct Case {
    std::string path;
    const char* why;
  };
  // The last case has the right opening letters but no valid stream behind them, so it fails while
  // being read; only the file's name is expected in the message.
  const Case cases[] = {
      {(dir_ / "missing.wav").string(), "cannot be opened"},
      {Write("song.mp3", "ID3"), "unknown type"},
      {Write("noise.ogg", "OggS but not really"), "noise.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(c.path));
    EXPECT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_TRUE(log.Contains(c.why));
  }
}

TEST_F(ClipFiles, LoadedClipPlaysOnTheDevice) {
  Engine engine;
  AudioSystem audio(engine);
  ASSERT_TRUE(audio.CreateLoopback(kRate));
  engine.services().audio = &audio;
  // 4800 frames at the device's own 48000 Hz last 0.1 s, exactly the stretch rendered below.
  auto clip = AudioClip::LoadWav(Write("ramp.wav", MakeWav({1, 1, 48000, 16}, 4800)));
  ASSERT_TRUE(clip);
  auto& src = engine.CreateObject("s").AddComponent<AudioSource>();
  src.setClip(clip);
  src.Play();
  EXPECT_GT(Peak(audio.Render(4800)), 0.2f);
}

}  // namespace
}  // namespace kb::test
