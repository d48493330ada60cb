#pragma once
// The audio service: one sound device, the sources and the listener of the running game.
//
//   kb::AudioSystem audio(engine);     // declared after the engine, so it goes first
//   audio.OpenDevice();                // the sound card, or the null device (one info line)
//   engine.services().audio = &audio;
//   engine.AddModule(&audio);
//
// Devices:
// - Output: the sound card, mixed by OpenAL Soft in real time.
// - Null: no sound card (or only OpenAL's silent driver). The mix is computed and thrown
//   away, a frame's worth per engine frame (unscaled time), so playing states follow the
//   game clock and headless runs repeat exactly.
// - Loopback: for tests. Nothing mixes until Render(frames) asks for it.
// Audio runs in unscaled time: the time scale changes neither speed nor pitch.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/module.h"

namespace kb {

class Engine;
class AudioSource;
class AudioListener;
class AlDevice;
struct AlVoiceParams;

class AudioSystem : public Module {
 public:
  enum class Device { None, Output, Null, Loopback };

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Opens the sound card. Without one, falls back to the null device and logs one info
  /// line. Returns true for a real sound card.
  bool OpenDevice();
  /// Nobody hears the null device: it mixes only so that voices play out on the game's
  /// clock, at the lowest rate the mixer takes.
  static constexpr int kNullSampleRate = 8000;
  /// The null device at `sampleRate` Hz (the headless backend uses it).
  bool OpenNull(int sampleRate = kNullSampleRate);
  /// A loopback device at `sampleRate` Hz; mixes only on Render. False (one error line)
  /// when OpenAL cannot make one.
  bool CreateLoopback(int sampleRate = 44100);
  /// Closes the device; sources fall back to clock-timed playing states.
  void Close();
  Device device() const { return kind_; }
  /// Mixing rate of the device, Hz (0 without one).
  int sampleRate() const;

  /// Mixes the next `frames` frames of a loopback device: interleaved stereo floats
  /// (left, right, ...), 2 × frames values. Other devices give silence and an error line.
  std::vector<float> Render(int frames);
  /// The engine's per-frame render hook stays in view beside it (audio draws nothing).
  using Module::Render;

  /// Holds every sound where it is (window minimised) and lets it go on; sources keep
  /// reading as playing meanwhile. Pausing twice needs one resume.
  void PauseAll();
  void ResumeAll();
  bool paused() const { return paused_; }

  /// Master level of everything heard, 0..1.
  float volume() const { return volume_; }
  void setVolume(float v);

  /// The listener the mix is heard from: the first active and enabled one. Without one,
  /// positional sounds are heard from the world origin, facing +Z.
  AudioListener* listener() const;
  /// Live one-shot and clip voices (for tests and reports).
  size_t activeVoiceCount() const;

  // Module.
  void Animate(float dt) override;
  void FrameEnd() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Register(AudioListener& l);
  void Unregister(AudioListener& l);
  AlDevice* dev() const { return dev_.get(); }
  uint32_t AcquireVoice();
  void ReleaseVoice(uint32_t v);
  /// Sends gain, pitch and direction of every sounding voice of `s` to the device.
  void Refresh(AudioSource& s);
  /// What a voice of `s` plays with: its volume × `volumeScale`, its group, its place
  /// relative to the listener.
  void ComputeParams(AudioSource& s, float volumeScale, bool loop, AlVoiceParams& out) const;
  void Replace(std::unique_ptr<AlDevice> d, Device kind);

  Engine& engine_;
  std::unique_ptr<AlDevice> dev_;
  Device kind_ = Device::None;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<uint32_t> freeVoices_;
  double nullCarry_ = 0;  // fraction of a frame not yet mixed on the null device
  std::vector<float> scratch_;
  float volume_ = 1.0f;
  bool paused_ = false;
  int frameCounter_ = 0;
};

}  // namespace kb
