#pragma once
// A sound emitter on a scene object. It plays one clip at a time (Play restarts it) and,
// on top of that, any number of one-shots (PlayOneShot), each to its end.
//
// A source plays only while its object is active in the hierarchy and the source is
// enabled; deactivating, disabling or destroying it stops everything it plays, and
// nothing resumes by itself afterwards. With no audio system in the engine's services
// (unit tests of game code) a source still keeps its playing state, timed by the clock.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/scene/component.h"

namespace kb {

class AudioSystem;

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  const char* typeName() const override { return "AudioSource"; }

  const AudioClipPtr& clip() const { return clip_; }
  /// Changing the clip stops what the source plays with the old one (one-shots go on).
  void setClip(AudioClipPtr clip);

  /// Plays the clip from its start; if it was playing, it restarts.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays `clip` once over whatever this source plays, at volume × volumeScale (0..1).
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  /// True while the clip or any one-shot of this source is sounding.
  bool isPlaying() const;
  /// Position of the clip's playback, seconds (0 when not playing).
  float time() const;

  bool loop() const { return loop_; }
  void setLoop(bool on);
  /// Volume 0..1; a value above 1 is stored (and plays) as 1, below 0 as 0.
  float volume() const { return volume_; }
  void setVolume(float v);
  /// Playback speed and pitch factor, 0..3 (2 = an octave up and twice as fast).
  float pitch() const { return pitch_; }
  void setPitch(float p);
  /// Volume and pitch at once, held as setVolume and setPitch hold them, for a sound that
  /// follows the game every frame from Update (the car's engine): a playing source hands
  /// them to the device once, with the frame's audio update that comes after Update,
  /// instead of once per value; a stopped one plays with them when next told to play.
  void SetVolumeAndPitch(float volume, float pitch);
  /// 0 = flat (same level in both ears wherever it is), 1 = fully positional; between, the
  /// pan and the distance fall-off are blended. Clamped to 0..1.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b);
  bool mute() const { return mute_; }
  void setMute(bool m);
  /// The mixer group this source plays through; nullptr = straight to the output.
  const AudioMixerGroupPtr& outputAudioMixerGroup() const { return group_; }
  void setOutputAudioMixerGroup(AudioMixerGroupPtr g);
  /// Plays the clip from its start each time the source becomes active and enabled.
  /// Off by default: sources added by code start only when told to.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  /// Positional fall-off: full level within minDistance (metres), then minDistance / d,
  /// levelling off beyond maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // Engine lifecycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct Voice {
    uint32_t id = 0;  // device voice; 0 when there is no device
    AudioClipPtr clip;
    float volumeScale = 1;  // one-shots only
    double endsAt = 0;      // without a device: clock time the sound ends (loops: never)
    bool active = false;
  };
  AudioSystem* system();
  bool CanPlay(const char* what);
  bool Start(Voice& v, const AudioClipPtr& clip, bool loop);
  void StopVoice(Voice& v);
  bool VoicePlaying(const Voice& v) const;
  double Clock() const;
  void Refresh();
  /// The device went away: forget voice ids without touching it.
  void DropVoices();

  AudioClipPtr clip_;
  AudioMixerGroupPtr group_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
  AudioSystem* system_ = nullptr;
};

}  // namespace kb
