/*
 * Plays one main voice plus a list of one-shot voices, either on the audio system's device or,
 * without one, by the clock alone. Play and PlayOneShot pass CanPlay and then meet in Start, which
 * registers the source with the system on demand, takes a device voice or works out an end time,
 * and marks the voice active. VoicePlaying answers from the same two branches. AudioSystem reads
 * and updates the private voice state directly, so changes to it concern both classes.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/al_device_impl.h"
#include "platform/audio/audio_system.h"
#include "platform/math/math.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

AudioSource::~AudioSource() {
  // OnDestroy clears system_ by unregistering; this covers a source deleted without it, whose raw
  // pointer would otherwise stay in the system's list.
  if (system_) system_->Unregister(*this);
}

AudioSystem* AudioSource::system() {
  // Registers lazily, so a source that woke before the audio service was set joins at its first
  // play. The destroyed() test keeps one that OnDestroy unregistered from joining again.
  if (!system_ && owner_ && !destroyed())
    if (AudioSystem* s = engine().services().audio) s->Register(*this);
  return system_;
}

double AudioSource::Clock() const {
  return owner_ ? engine().time().unscaledTime() : 0.0;
}

void AudioSource::Awake() {
  system();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  if (system_) system_->Unregister(*this);
}

bool AudioSource::CanPlay(const char* what) {
  if (destroyed()) return false;
  if (!isActiveAndEnabled()) {
    log::WarningOnce(std::string("audio-inactive:") + gameObject().name(),
                     "audio source on '" + gameObject().name() + "' cannot " + what +
                         " while its object is inactive or the source is disabled");
    return false;
  }
  return true;
}

bool AudioSource::Start(Voice& v, const AudioClipPtr& clip, bool loop) {
  v.clip = clip;
  // Cleared first so that a failed start leaves the voice counted as not playing.
  v.active = false;
  AudioSystem* sys = system();
  if (sys && sys->dev()) {
    // A voice keeps its id between plays, so a restart reuses it.
    if (!v.id) v.id = sys->AcquireVoice();
    if (!v.id) {
      log::ErrorOnce("audio-no-voices",
                     "audio: the sound device has no free voices; sounds are being skipped");
      return false;
    }
    AlVoiceParams p;
    sys->ComputeParams(*this, v.volumeScale, loop, p);
    if (!sys->dev()->Play(v.id, clip, p)) return false;
  } else {
    float speed = std::max(pitch_, 0.0f);
    // A 3 s clip at pitch 1.5 ends 2 s from now; at pitch 0 it would not advance, so it has no
    // end.
    v.endsAt = (loop || speed <= 0) ? kNever : Clock() + clip->length() / speed;
  }
  v.active = true;
  return true;
}

// Leaves v.id in place: the main voice reuses it on the next Play, while Stop hands one-shot ids
// back itself.
void AudioSource::StopVoice(Voice& v) {
  if (v.id && system_ && system_->dev()) system_->dev()->Stop(v.id);
  v.active = false;
  v.clip.reset();
}

bool AudioSource::VoicePlaying(const Voice& v) const {
  if (!v.active) return false;
  if (system_ && system_->dev()) return v.id && system_->dev()->Playing(v.id);
  return Clock() < v.endsAt;
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (main_.active) StopVoice(main_);
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (!clip_) {
    log::ErrorOnce(
        "audio-no-clip:" + gameObject().name(),
        "audio source on '" + gameObject().name() + "' was told to play but has no clip");
    return;
  }
  Start(main_, clip_, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanPlay("play a one-shot")) return;
  if (!clip) {
    log::ErrorOnce("audio-no-oneshot:" + gameObject().name(),
                   "audio source on '" + gameObject().name() + "' was given no clip to play once");
    return;
  }
  // Reuse the slot of a one-shot that has finished.
  Voice* slot = nullptr;
  for (auto& v : oneShots_)
    if (!VoicePlaying(v)) {
      slot = &v;
      break;
    }
  if (!slot) slot = &oneShots_.emplace_back();
  slot->volumeScale = std::isnan(volumeScale) ? 0.0f : Mathf::Clamp01(volumeScale);
  Start(*slot, clip, false);
}

void AudioSource::Stop() {
  StopVoice(main_);
  for (auto& v : oneShots_) {
    StopVoice(v);
    // The ids must go back before clear() forgets them, or the device voices would stay taken.
    if (v.id && system_) system_->ReleaseVoice(v.id);
  }
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (VoicePlaying(main_)) return true;
  for (auto& v : oneShots_)
    if (VoicePlaying(v)) return true;
  return false;
}

float AudioSource::time() const {
  if (!VoicePlaying(main_) || !main_.clip) return 0.0f;
  if (system_ && system_->dev()) return system_->dev()->Offset(main_.id);
  float len = main_.clip->length();
  if (len <= 0) return 0.0f;
  // Clock-timed: the start is where the end would be, one length (at this pitch) earlier.
  double speed = std::max(pitch_, 0.0f);
  if (main_.endsAt == kNever) return 0.0f;
  // A 10 s clip started at clock 100 with pitch 2 has endsAt 105, so the start is 100; at clock
  // 103 the position is (103 - 100) × 2 = 6 s.
  double start = main_.endsAt - len / speed;
  return Mathf::Clamp(float((Clock() - start) * speed), 0.0f, len);
}

void AudioSource::setLoop(bool on) {
  if (loop_ == on) return;
  loop_ = on;
  if (main_.active && !(system_ && system_->dev()) && main_.clip) {
    float speed = std::max(pitch_, 0.0f);
    // Clock timing stores no position, so switching looping off gives one full length from now.
    main_.endsAt = (on || speed <= 0) ? kNever : Clock() + main_.clip->length() / speed;
  }
  Refresh();
}

// A setter given the value it holds changes nothing the device has: it is not told again
// (the car's sounds set theirs every frame).
void AudioSource::setVolume(float v) {
  // Clamped before the comparison, so 1.5 on a source at 1 is no change. NaN is replaced here
  // because it never equals the stored value.
  const float volume = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  if (volume == volume_) return;
  volume_ = volume;
  Refresh();
}

void AudioSource::setPitch(float p) {
  const float pitch = std::isnan(p) ? 1.0f : Mathf::Clamp(p, 0.0f, 3.0f);
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Refresh();
}

void AudioSource::SetVolumeAndPitch(float v, float p) {
  volume_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  pitch_ = std::isnan(p) ? 1.0f : Mathf::Clamp(p, 0.0f, 3.0f);
  // The audio system's frame update tells the device of every playing source's settings.
}

void AudioSource::setSpatialBlend(float b) {
  const float blend = std::isnan(b) ? 0.0f : Mathf::Clamp01(b);
  if (blend == spatialBlend_) return;
  spatialBlend_ = blend;
  Refresh();
}

void AudioSource::setOutputAudioMixerGroup(AudioMixerGroupPtr g) {
  if (g == group_) return;
  group_ = std::move(g);
  Refresh();
}

void AudioSource::setMute(bool m) {
  if (m == mute_) return;
  mute_ = m;
  Refresh();
}

void AudioSource::Refresh() {
  if (system_ && system_->dev()) system_->Refresh(*this);
}

// Voice{} also zeroes the id, so that the next Start asks the current device for a voice instead
// of using a number from the old one.
void AudioSource::DropVoices() {
  main_ = Voice{};
  oneShots_.clear();
}

}  // namespace kb
