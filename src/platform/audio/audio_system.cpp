/*
 * Owns the single sound device and keeps it in step with the registered sources. Every change of
 * device goes through Replace, which first makes all sources forget their voice ids. Per frame,
 * Animate recycles finished voices and sends fresh settings for the playing ones, while FrameEnd
 * moves the null device's mix forward by the frame's time. Sources and listeners are held as raw
 * pointers, so each must unregister before it dies, and the destructor cuts the links from this
 * side.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/al_device_impl.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/math/math.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {
// Longest stretch the null device mixes after one frame (a long hitch is not replayed).
constexpr double kMaxNullSeconds = 1.0;
constexpr int kChunkFrames = 4096;
// Frames between sweeps of device buffers whose clips are gone.
constexpr int kSweepFrames = 300;
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system; with system_ cleared their destructors do not call back into
  // it.
  for (AudioSource* s : sources_) {
    s->DropVoices();
    s->system_ = nullptr;
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  sources_.clear();
  listeners_.clear();
  dev_.reset();
  engine_.RemoveModule(this);
  if (engine_.services().audio == this) engine_.services().audio = nullptr;
}

bool AudioSystem::OpenDevice() {
  std::string why;
  if (auto d = AlDevice::OpenOutput(&why)) {
    log::Info("audio: playing on '" + d->name() + "' at " + std::to_string(d->sampleRate()) +
              " Hz");
    Replace(std::move(d), Device::Output);
    return true;
  }
  log::Info("audio: " + why + "; sound runs on the null device");
  OpenNull();
  return false;
}

bool AudioSystem::OpenNull(int sampleRate) {
  std::string why;
  if (auto d = AlDevice::OpenLoopback(sampleRate, &why)) {
    Replace(std::move(d), Device::Null);
    return true;
  }
  log::Error("audio: the null device could not be made (" + why +
             "); sources keep their playing state by the clock");
  Replace(nullptr, Device::None);
  return false;
}

bool AudioSystem::CreateLoopback(int sampleRate) {
  std::string why;
  if (auto d = AlDevice::OpenLoopback(sampleRate, &why)) {
    Replace(std::move(d), Device::Loopback);
    return true;
  }
  log::Error("audio: no loopback device: " + why);
  // The device in use before the call stays, unlike in OpenNull, whose failure leaves none.
  return false;
}

void AudioSystem::Close() {
  Replace(nullptr, Device::None);
}

void AudioSystem::Replace(std::unique_ptr<AlDevice> d, Device kind) {
  // Voice ids belong to the old device, so the sources and the free list forget them and none is
  // used on the next one. Whatever was playing stops and is not restarted.
  for (AudioSource* s : sources_) s->DropVoices();
  freeVoices_.clear();
  dev_.reset();  // the old context goes before the new one is used
  dev_ = std::move(d);
  kind_ = dev_ ? kind : Device::None;
  nullCarry_ = 0;
  if (dev_) {
    // Master level and pause outlive a device, so the new one is brought to both.
    dev_->SetListenerGain(volume_);
    if (paused_) dev_->Pause();
  }
}

int AudioSystem::sampleRate() const {
  return dev_ ? dev_->sampleRate() : 0;
}

std::vector<float> AudioSystem::Render(int frames) {
  std::vector<float> out(size_t(std::max(frames, 0)) * 2, 0.0f);
  // Kind Loopback implies dev_ is set, because Replace turns a null device into None.
  if (kind_ != Device::Loopback) {
    log::ErrorOnce("audio-render-kind", "audio: Render needs a loopback device (CreateLoopback)");
    return out;
  }
  if (frames > 0) dev_->Render(out.data(), frames);
  return out;
}

void AudioSystem::PauseAll() {
  paused_ = true;
  if (dev_) dev_->Pause();
}

void AudioSystem::ResumeAll() {
  paused_ = false;
  if (dev_) dev_->Resume();
}

void AudioSystem::setVolume(float v) {
  volume_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  if (dev_) dev_->SetListenerGain(volume_);
}

AudioListener* AudioSystem::listener() const {
  for (AudioListener* l : listeners_)
    if (!l->destroyed() && l->isActiveAndEnabled()) return l;
  return nullptr;
}

size_t AudioSystem::activeVoiceCount() const {
  size_t n = 0;
  for (const AudioSource* s : sources_) {
    if (s->VoicePlaying(s->main_)) ++n;
    for (auto& v : s->oneShots_)
      if (s->VoicePlaying(v)) ++n;
  }
  return n;
}

void AudioSystem::Register(AudioSource& s) {
  if (s.system_ == this) return;
  sources_.push_back(&s);
  s.system_ = this;
}

void AudioSystem::Unregister(AudioSource& s) {
  auto it = std::find(sources_.begin(), sources_.end(), &s);
  if (it == sources_.end()) return;
  sources_.erase(it);
  if (dev_) {
    // The source is leaving, so its voices are destroyed, not pooled; this needs the ids that
    // DropVoices wipes.
    if (s.main_.id) dev_->DestroyVoice(s.main_.id);
    for (auto& v : s.oneShots_)
      if (v.id) dev_->DestroyVoice(v.id);
  }
  s.DropVoices();
  s.system_ = nullptr;
}

void AudioSystem::Register(AudioListener& l) {
  if (l.system_ == this) return;
  listeners_.push_back(&l);
  l.system_ = this;
}

void AudioSystem::Unregister(AudioListener& l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
  l.system_ = nullptr;
}

uint32_t AudioSystem::AcquireVoice() {
  if (!dev_) return 0;
  if (!freeVoices_.empty()) {
    uint32_t v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
  }
  return dev_->CreateVoice();
}

void AudioSystem::ReleaseVoice(uint32_t v) {
  if (!dev_ || !v) return;
  dev_->Stop(v);
  freeVoices_.push_back(v);
}

void AudioSystem::ComputeParams(AudioSource& s, float volumeScale, bool loop,
                                AlVoiceParams& out) const {
  float group = s.group_ ? s.group_->effectiveGain() : 1.0f;
  float gain = s.mute_ ? 0.0f : s.volume_ * volumeScale * group;
  const float b = s.spatialBlend_;
  float dir[3] = {0, 0, -1};
  if (b > 0 && s.owner_) {
    Vector3 lpos;
    Quaternion lrot;
    if (AudioListener* l = listener()) {
      lpos = l->transform().position();
      lrot = l->transform().rotation();
    }
    Vector3 local = lrot.inverse() * (s.transform().position() - lpos);
    float dist = local.magnitude();
    float minD = std::max(s.minDistance, 1e-3f);
    float maxD = std::max(s.maxDistance, minD);
    float atten = minD / Mathf::Clamp(dist, minD, maxD);
    // With blend 0.5, minDistance 1 and distance 4, atten is 0.25 and the factor is 0.5 + 0.5 ×
    // 0.25 = 0.625.
    gain *= (1.0f - b) + b * atten;
    // The engine is left-handed with +Z ahead; OpenAL looks down -Z.
    float al[3] = {0, 0, -1};
    // Closer than this there is no usable direction, so the sound stays straight ahead.
    if (dist > 1e-4f) al[0] = local.x / dist, al[1] = local.y / dist, al[2] = -local.z / dist;
    // Mixes straight ahead with the true direction. A source right behind at blend 0.5 gives 0 on
    // all three axes, and the length test below then keeps the default direction ahead.
    float d[3] = {b * al[0], b * al[1], (1.0f - b) * -1.0f + b * al[2]};
    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 1e-4f)
      for (int i = 0; i < 3; ++i) dir[i] = d[i] / len;
  }
  // A group boost can lift a source only up to full scale: 0.05 × 10 gives 0.5, but 0.5 × 10
  // becomes 1.
  out.gain = Mathf::Clamp01(gain);
  out.pitch = s.pitch_;
  out.loop = loop;
  for (int i = 0; i < 3; ++i) out.direction[i] = dir[i];
}

void AudioSystem::Refresh(AudioSource& s) {
  if (!dev_) return;
  AlVoiceParams p;
  if (s.main_.active && s.main_.id) {
    ComputeParams(s, 1.0f, s.loop_, p);
    dev_->Set(s.main_.id, p);
  }
  for (auto& v : s.oneShots_)
    if (v.active && v.id) {
      ComputeParams(s, v.volumeScale, false, p);
      dev_->Set(v.id, p);
    }
}

void AudioSystem::Animate(float) {
  for (AudioSource* s : sources_) {
    // Finished one-shots hand their voices back.
    auto& shots = s->oneShots_;
    for (size_t i = 0; i < shots.size();) {
      if (!s->VoicePlaying(shots[i])) {
        if (shots[i].id) ReleaseVoice(shots[i].id);
        // The erase moves the next entry to index i, so i stays put.
        shots.erase(shots.begin() + long(i));
      } else {
        ++i;
      }
    }
    // The clip ran out by itself; its device voice stays with the source for the next Play.
    if (s->main_.active && !s->VoicePlaying(s->main_)) s->main_.active = false;
    // Sent every frame, since movement, mixer group changes and SetVolumeAndPitch alter what is
    // heard without calling Refresh.
    if (dev_ && (s->main_.active || !shots.empty())) Refresh(*s);
  }
}

void AudioSystem::FrameEnd() {
  if (!dev_) return;
  if (kind_ == Device::Null && !paused_) {
    // At 8000 Hz a 1/60 s frame is about 133.33 sample frames: 133 are mixed and 0.33 carried
    // over, so that rounding down does not make the mix lag behind the clock.
    double frames = double(engine_.time().unscaledDeltaTime()) * dev_->sampleRate() + nullCarry_;
    frames = std::min(frames, kMaxNullSeconds * dev_->sampleRate());
    int whole = int(frames);
    nullCarry_ = frames - whole;
    scratch_.resize(size_t(kChunkFrames) * 2);
    while (whole > 0) {
      // At 8000 Hz the longest stretch, one second, goes through scratch_ as 4096 and then 3904
      // frames.
      int n = std::min(whole, kChunkFrames);
      dev_->Render(scratch_.data(), n);
      whole -= n;
    }
  }
  if (++frameCounter_ >= kSweepFrames) {
    frameCounter_ = 0;
    dev_->ReleaseUnusedBuffers();
  }
}

}  // namespace kb
