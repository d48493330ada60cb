#pragma once
// A sound asset: PCM samples, mono or stereo, shared by every source that plays it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kb {

class AudioClip {
 public:
  enum class Format { Float32, Int16 };

  /// Interleaved float samples (-1..1). Returns nullptr (one error line) when the layout is
  /// bad: channels other than 1 or 2, a rate outside 1000..192000 Hz, no whole frame.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int channels, int sampleRate);
  /// Interleaved signed 16-bit samples; same checks as the float form.
  static std::shared_ptr<AudioClip> FromSamples16(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate);
  /// The same sound in 16-bit samples (half the room of floats; what a sound card plays),
  /// rounded to the nearest step; a 16-bit clip is handed back as it is.
  static std::shared_ptr<AudioClip> AsInt16(const std::shared_ptr<AudioClip>& clip);
  /// Reads a RIFF/WAVE file: PCM 8/16/24/32-bit or 32-bit float, mono or stereo.
  /// A broken or unsupported file gives nullptr and one error line naming the file.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  /// Reads an Ogg Vorbis file (needs the build with vorbisfile; otherwise an error line).
  static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
  /// Picks the reader by the file's extension (".wav" or ".ogg").
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  int channels() const { return channels_; }
  /// Sample frames per second, Hz.
  int frequency() const { return sampleRate_; }
  /// Sample frames (one value per channel each).
  int samples() const { return frames_; }
  /// Length in seconds at pitch 1.
  float length() const { return sampleRate_ > 0 ? float(frames_) / float(sampleRate_) : 0.0f; }
  /// Unique per clip for the life of the run (device caches key on it).
  uint64_t id() const { return id_; }

  /// The samples as given (one of the two is filled, by format()).
  const std::vector<float>& floatData() const { return f32_; }
  const std::vector<int16_t>& int16Data() const { return i16_; }
  /// One sample as float (-1..1); frame and channel out of range read 0.
  float SampleAt(int frame, int channel = 0) const;

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  AudioClip() = default;
  static std::shared_ptr<AudioClip> Make(std::string name, int channels, int sampleRate,
                                         size_t count, const char* what);
  std::string name_;
  Format format_ = Format::Float32;
  int channels_ = 1;
  int sampleRate_ = 0;
  int frames_ = 0;
  uint64_t id_ = 0;
  std::vector<float> f32_;
  std::vector<int16_t> i16_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace kb
