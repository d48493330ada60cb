/*
 * Builds sound clips from samples in memory or from WAV and Ogg Vorbis files. Load picks a reader
 * by extension; the reader decodes the whole file into interleaved samples and passes them to
 * FromSamples or FromSamples16. Both go through Make, which checks the layout and gives the clip
 * its id, so a clip of any origin meets the same rules. Failures give nullptr and a log line.
 * 16-bit PCM stays 16-bit, while the other formats read here become floats.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/runtime/log.h"

#ifdef KB_HAVE_VORBIS
#include <vorbis/vorbisfile.h>
#endif

namespace kb {

namespace {

// Atomic so that clips made on different threads still get different ids; 0 is left to mean a clip
// without one.
std::atomic<uint64_t> g_nextClipId{1};

// Largest sound file the game reads whole (the generated clips never come near it).
constexpr size_t kMaxFileBytes = 256u << 20;

// Assembles little-endian bytes one at a time, which works at any alignment and on any host: 44 AC
// 00 00 reads as 44100.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// Only the text of `s` is lowered, so the suffix must be given in lower case.
bool LowerEndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// Drops the folders and the last extension only: "sounds/door.open.wav" gives "door.open".
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

// `count` is samples over all channels, not frames, and `what` only words the error. The caller
// fills in the format and the samples afterwards.
std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int channels, int sampleRate,
                                           size_t count, const char* what) {
  if (channels != 1 && channels != 2) {
    log::Error("audio clip '" + name + "': " + std::to_string(channels) +
               " channels; only mono and stereo clips are supported");
    return nullptr;
  }
  if (sampleRate < 1000 || sampleRate > 192000) {
    log::Error("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) +
               " Hz is outside 1000..192000");
    return nullptr;
  }
  // Seven stereo samples are refused, as half a frame would be left over. The last test keeps the
  // frame count within an int.
  if (count == 0 || count % size_t(channels) != 0 || count / channels > size_t(INT32_MAX)) {
    log::Error("audio clip '" + name + "': " + std::to_string(count) + " " + what +
               " samples do not make whole " + (channels == 1 ? "mono" : "stereo") + " frames");
    return nullptr;
  }
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->channels_ = channels;
  c->sampleRate_ = sampleRate;
  c->frames_ = int(count / size_t(channels));
  c->id_ = g_nextClipId.fetch_add(1);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
  auto c = Make(std::move(name), channels, sampleRate, samples.size(), "float");
  if (!c) return nullptr;
  c->format_ = Format::Float32;
  c->f32_ = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples16(std::string name, std::vector<int16_t> samples,
                                                    int channels, int sampleRate) {
  auto c = Make(std::move(name), channels, sampleRate, samples.size(), "16-bit");
  if (!c) return nullptr;
  c->format_ = Format::Int16;
  c->i16_ = std::move(samples);
  return c;
}

// Null comes back as null. A converted clip is a new one with its own id, so device caches treat
// it apart from the float original.
std::shared_ptr<AudioClip> AudioClip::AsInt16(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->format_ == Format::Int16) return clip;
  std::vector<int16_t> s(clip->f32_.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // SampleAt reads a step as 1/32768: the same scale back, the top step kept in range.
    const float v = std::isfinite(clip->f32_[i]) ? clip->f32_[i] : 0.0f;
    // 0.5 becomes 16384 and -1 becomes -32768, but 1.0 gives 32768, one past the top, and is held
    // at 32767.
    s[i] = int16_t(std::clamp(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32768.0f), -32768L, 32767L));
  }
  return FromSamples16(clip->name_, std::move(s), clip->channels_, clip->sampleRate_);
}

float AudioClip::SampleAt(int frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
  // Samples are interleaved: frame 3, channel 1 of a stereo clip is at index 7.
  size_t i = size_t(frame) * size_t(channels_) + size_t(channel);
  return format_ == Format::Float32 ? f32_[i] : float(i16_[i]) / 32768.0f;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    log::Error("cannot read sound file '" + path + "': " + why);
    return nullptr;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("the file cannot be opened");
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which is caught here before the size is used for the buffer. An
  // empty file passes and fails the header test below.
  if (size < 0 || size_t(size) > kMaxFileBytes) return fail("the file is too large");
  in.seekg(0);
  std::vector<unsigned char> buf(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(buf.data()), size))
    return fail("the file cannot be read");
  if (buf.size() < 12 || std::memcmp(buf.data(), "RIFF", 4) != 0 ||
      std::memcmp(buf.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFmt = false;
  uint16_t tag = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataBytes = 0;
  size_t pos = 12;
  // Walks the chunks, each an 8-byte header (name and length) followed by its body. Decoding waits
  // until the walk ends, so the format and data chunks may come in either order and unknown chunks
  // are passed over. If a kind repeats, the last one counts.
  while (pos + 8 <= buf.size()) {
    const unsigned char* ck = buf.data() + pos;
    uint32_t len = ReadU32(ck + 4);
    size_t body = pos + 8;
    // Cannot wrap below zero, because the loop condition guarantees that the whole header is
    // inside the buffer.
    size_t avail = buf.size() - body;
    if (std::memcmp(ck, "fmt ", 4) == 0) {
      if (len < 16 || len > avail) return fail("the format chunk is truncated");
      tag = ReadU16(ck + 8);
      channels = ReadU16(ck + 10);
      rate = ReadU32(ck + 12);
      blockAlign = ReadU16(ck + 20);
      bits = ReadU16(ck + 22);
      if (tag == 0xFFFE) {  // extensible: the real format is the sub-format's first field
        // The length was already checked against the bytes available, so 40 here also proves that
        // the sub-format field lies inside the buffer.
        if (len < 40) return fail("the extensible format chunk is truncated");
        tag = ReadU16(ck + 32);
      }
      haveFmt = true;
    } else if (std::memcmp(ck, "data", 4) == 0) {
      data = ck + 8;
      dataBytes = std::min<size_t>(len, avail);  // a short last chunk keeps the whole frames
    }
    // The chunk claims more than the file holds, so nothing can follow it.
    if (len > avail) break;
    // Chunk bodies are padded to an even length: a body at 20 with length 5 puts the next header
    // at 26.
    pos = body + len + (len & 1u);
  }
  if (!haveFmt) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels; only mono and stereo are supported");
  bool isFloat = tag == 3;
  if (tag != 1 && tag != 3)
    return fail("compressed format " + std::to_string(tag) +
                "; only PCM and 32-bit float are supported");
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail(std::to_string(bits) + "-bit samples are not supported");
  size_t bytesPer = bits / 8u;
  // The loops below step by sample size alone, so padded frames would be misread. 24-bit stereo
  // must state 6 bytes per frame.
  if (blockAlign != bytesPer * channels) return fail("inconsistent block alignment");
  size_t count = dataBytes / bytesPer;
  // Drops an incomplete last frame: 11 bytes of 16-bit stereo hold 5 whole samples, of which 4 are
  // kept.
  count -= count % channels;
  if (count == 0) return fail("no samples");
  std::string name = BaseName(path);

  if (!isFloat && bits == 16) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = int16_t(ReadU16(data + 2 * i));
    return FromSamples16(std::move(name), std::move(s), channels, int(rate));
  }
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = data + i * bytesPer;
    if (isFloat) {
      uint32_t u = ReadU32(p);
      float f;
      std::memcpy(&f, &u, 4);
      // NaN and infinities become silence, so they cannot spread through the mix.
      s[i] = std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      s[i] = (float(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 24) {
      // The three bytes go into the top of the word so that the shift back down carries the sign:
      // FF FF FF becomes -1, not 16777215.
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      s[i] = float(v) / 8388608.0f;
    } else {
      s[i] = float(double(int32_t(ReadU32(p))) / 2147483648.0);
    }
  }
  return FromSamples(std::move(name), std::move(s), channels, int(rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
#ifdef KB_HAVE_VORBIS
  OggVorbis_File vf;
  // Once this succeeds the decoder holds the open file, so every way out below has to call
  // ov_clear.
  if (ov_fopen(path.c_str(), &vf) != 0) {
    log::Error("cannot read sound file '" + path + "': not a readable Ogg Vorbis file");
    return nullptr;
  }
  vorbis_info* info = ov_info(&vf, -1);
  int channels = info ? info->channels : 0;
  int rate = info ? int(info->rate) : 0;
  if (channels != 1 && channels != 2) {
    ov_clear(&vf);
    log::Error("cannot read sound file '" + path + "': " + std::to_string(channels) +
               " channels; only mono and stereo are supported");
    return nullptr;
  }
  std::vector<float> s;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Returns up to 4096 frames in buffers owned by the decoder, one array per channel, valid only
    // until the next read. Zero is the end of the stream and a negative value is a gap or damage,
    // which rejects the whole file.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      log::Error("cannot read sound file '" + path + "': the Vorbis stream is damaged");
      return nullptr;
    }
    // An Ogg file may chain several streams with different layouts, but a clip has one channel
    // count throughout.
    vorbis_info* cur = ov_info(&vf, section);
    if (!cur || cur->channels != channels) {
      ov_clear(&vf);
      log::Error("cannot read sound file '" + path + "': the channel count changes mid-file");
      return nullptr;
    }
    // Frames are the outer loop so that the separate channel arrays come out interleaved.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) s.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
    // The limit applies to decoded size, since a small Ogg file can expand greatly: 256 MiB is
    // 67108864 floats, about 11.6 minutes of stereo at 48000 Hz. Testing after each batch means at
    // most one batch is stored beyond it.
    if (s.size() * sizeof(float) > kMaxFileBytes) {
      ov_clear(&vf);
      log::Error("cannot read sound file '" + path + "': the decoded sound is too long");
      return nullptr;
    }
  }
  ov_clear(&vf);
  if (s.empty()) {
    log::Error("cannot read sound file '" + path + "': no samples");
    return nullptr;
  }
  return FromSamples(BaseName(path), std::move(s), channels, rate);
#else
  log::Error("cannot read sound file '" + path +
             "': this build has no Ogg Vorbis support (install libvorbis-dev and rebuild)");
  return nullptr;
#endif
}

// Goes by the name alone, in any letter case, and never looks at the content: a WAV file named
// .ogg is sent to the Vorbis reader and refused.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (LowerEndsWith(path, ".wav")) return LoadWav(path);
  if (LowerEndsWith(path, ".ogg")) return LoadOgg(path);
  log::Error("cannot read sound file '" + path + "': unknown type (use .wav or .ogg)");
  return nullptr;
}

}  // namespace kb
