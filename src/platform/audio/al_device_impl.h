#pragma once
// The OpenAL Soft device behind AudioSystem. Internal to the audio service: game code never
// includes this header. OpenAL types stay in the .cpp; voices are plain ids here.
//
// Every source is listener-relative; AudioSystem works out gain, pan direction and pitch
// itself (distance model off, Doppler off), so the mix does not depend on OpenAL's own
// distance rules.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace kb {

/// What one voice plays with. `direction` is a unit vector in OpenAL's listener space
/// (x right, y up, -z ahead); the listener itself never moves.
struct AlVoiceParams {
  float gain = 1;
  float pitch = 1;
  float direction[3] = {0, 0, -1};
  bool loop = false;
};

class AlDevice {
 public:
  enum class Kind {
    Output,    ///< a sound card, mixed by OpenAL in real time
    Loopback,  ///< mixed only when Render is called (tests, the null device)
  };
  using Params = AlVoiceParams;

  /// The default sound card. nullptr, with the reason in `why`, when there is none or when
  /// OpenAL offers only its "No Output" driver.
  static std::unique_ptr<AlDevice> OpenOutput(std::string* why);
  /// A device that mixes stereo float at `sampleRate` Hz into a caller's buffer.
  static std::unique_ptr<AlDevice> OpenLoopback(int sampleRate, std::string* why);
  ~AlDevice();
  AlDevice(const AlDevice&) = delete;
  AlDevice& operator=(const AlDevice&) = delete;

  Kind kind() const { return kind_; }
  int sampleRate() const { return sampleRate_; }
  const std::string& name() const { return name_; }

  /// A new voice (an OpenAL source); 0 when the device has none left.
  uint32_t CreateVoice();
  void DestroyVoice(uint32_t v);
  /// Starts `clip` on the voice from its beginning.
  bool Play(uint32_t v, const std::shared_ptr<AudioClip>& clip, const Params& p);
  void Set(uint32_t v, const Params& p);
  /// Stops and unbinds the clip.
  void Stop(uint32_t v);
  /// Playing, or held by a device-wide pause.
  bool Playing(uint32_t v) const;
  /// Position in the voice's clip, seconds.
  float Offset(uint32_t v) const;

  void SetListenerGain(float g);
  /// Holds or resumes all mixing (window minimised).
  void Pause();
  void Resume();
  bool paused() const { return paused_; }

  /// Mixes `frames` stereo frames (interleaved float) into `out` (loopback only). While
  /// paused it writes silence and the voices do not advance.
  void Render(float* out, int frames);
  /// Frees device buffers of clips that nothing holds any more.
  void ReleaseUnusedBuffers();
  size_t bufferCount() const { return buffers_.size(); }

 private:
  AlDevice() = default;
  void Use() const;
  uint32_t BufferFor(const std::shared_ptr<AudioClip>& clip);
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    uint32_t id;
  };

  Kind kind_ = Kind::Output;
  int sampleRate_ = 0;
  std::string name_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool floatBuffers_ = false;
  bool devicePause_ = false;  // ALC_SOFT_pause_device available
  bool paused_ = false;
  void (*render_)(void*, void*, int) = nullptr;  // alcRenderSamplesSOFT
  std::unordered_map<uint64_t, Buffer> buffers_;
  std::unordered_map<uint32_t, std::shared_ptr<AudioClip>> bound_;  // clip each voice holds
  std::unordered_map<uint32_t, Params> sent_;  // what each voice was last set to
  std::vector<uint32_t> voices_;
  std::vector<uint32_t> pausedVoices_;  // when the device cannot pause itself
};

}  // namespace kb
