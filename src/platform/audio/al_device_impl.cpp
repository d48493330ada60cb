/*
 * Opens an OpenAL Soft device, either the sound card or a loopback mixer, and plays clips on
 * numbered voices. An open function builds device and context, and from then on the destructor
 * owns both. Play turns a clip into a device buffer through BufferFor, which caches it by clip id,
 * then binds it to the voice, sends the settings through Set and starts it. OpenAL acts on
 * whichever context is current, so methods call Use before touching voices or buffers. A pause is
 * held by the device, by the separate sources, or by Render writing silence, depending on the kind
 * and extensions.
 */
#include "platform/audio/al_device_impl.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/runtime/log.h"

namespace kb {

namespace {

ALCdevice* Dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
  return static_cast<ALCcontext*>(p);
}

// The name OpenAL Soft gives its driver that plays into nothing in real time.
constexpr const char* kNoOutputName = "No Output";

// No effect sends: nothing goes to reverb, and OpenAL Soft keeps mixing state for each
// send of each of the 256 voices it sets aside (about 0.8 MB for its default two).
constexpr ALCint kNoSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

}  // namespace

// Writes `why` only when it returns nullptr, and needs it to be non-null then. Until the AlDevice
// exists nothing owns the raw handle, so each failure after the open closes it by hand.
std::unique_ptr<AlDevice> AlDevice::OpenOutput(std::string* why) {
  // OpenAL Soft told to use only its silent driver: there is nothing to hear, and that
  // driver would keep time by the wall clock rather than by the game's frames.
  if (const char* drivers = std::getenv("ALSOFT_DRIVERS");
      drivers && std::string(drivers) == "null") {
    *why = "OpenAL is set to its silent driver (ALSOFT_DRIVERS=null)";
    return nullptr;
  }
  ALCdevice* d = alcOpenDevice(nullptr);
  if (!d) {
    *why = "no sound device could be opened";
    return nullptr;
  }
  const ALCchar* nm = alcGetString(d, ALC_DEVICE_SPECIFIER);
  std::string name = nm ? nm : "";
  // OpenAL Soft can open this driver without an error when no real one works, so a successful open
  // does not prove that anything is audible.
  if (name == kNoOutputName) {
    alcCloseDevice(d);
    *why = "the only sound driver is OpenAL's silent one";
    return nullptr;
  }
  ALCcontext* c = alcCreateContext(d, kNoSends);
  if (!c) {
    alcCloseDevice(d);
    *why = "the sound device '" + name + "' refused a mixing context";
    return nullptr;
  }
  std::unique_ptr<AlDevice> dev(new AlDevice());
  dev->kind_ = Kind::Output;
  dev->device_ = d;
  dev->context_ = c;
  dev->name_ = name;
  ALCint rate = 0;
  // Asked after the context is made, because creating a context can still change the rate the
  // device mixes at.
  alcGetIntegerv(d, ALC_FREQUENCY, 1, &rate);
  dev->sampleRate_ = rate;
  dev->devicePause_ = alcIsExtensionPresent(d, "ALC_SOFT_pause_device") == ALC_TRUE;
  // The al calls below, the extension query included, need a current context; the alc calls above
  // take the device instead.
  dev->Use();
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  dev->floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  return dev;
}

std::unique_ptr<AlDevice> AlDevice::OpenLoopback(int sampleRate, std::string* why) {
  // Asked of the null device because the loopback functions are needed before any device exists.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    *why = "this OpenAL has no loopback devices";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) {
    *why = "this OpenAL has no loopback devices";
    return nullptr;
  }
  ALCdevice* d = open(nullptr);
  if (!d) {
    *why = "the loopback device could not be opened";
    return nullptr;
  }
  // The format is tested before the context is made, since a loopback device has no hardware
  // format to fall back on and must mix exactly what Render's caller expects.
  if (supported(d, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    alcCloseDevice(d);
    *why = "the loopback device cannot mix stereo float at " + std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  // No HRTF and no output limiter: the mix is the plain sum of the voices.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          ALC_MAX_AUXILIARY_SENDS,
                          0,
                          0};
  ALCcontext* c = alcCreateContext(d, attrs);
  if (!c) {
    alcCloseDevice(d);
    *why = "the loopback device refused a mixing context";
    return nullptr;
  }
  std::unique_ptr<AlDevice> dev(new AlDevice());
  dev->kind_ = Kind::Loopback;
  dev->device_ = d;
  dev->context_ = c;
  dev->name_ = "loopback";
  dev->sampleRate_ = sampleRate;
  dev->render_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
  dev->Use();
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  dev->floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  return dev;
}

// Takes things down in the order OpenAL demands: sources first, because a buffer still attached to
// a source cannot be deleted, then buffers, then the context, then its device.
AlDevice::~AlDevice() {
  Use();
  for (uint32_t v : voices_) {
    ALuint s = v;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
  }
  for (auto& [id, b] : buffers_) {
    ALuint buf = b.id;
    alDeleteBuffers(1, &buf);
  }
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

// The current context is shared by the whole process, so with two devices alive each call may find
// the other's selected. Comparing first skips the switch in the usual case.
void AlDevice::Use() const {
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

uint32_t AlDevice::CreateVoice() {
  Use();
  // Clears any error left by earlier calls, so that the check below speaks only for alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) return 0;
  // Positions now count from the listener, so the direction sent by Set works directly as a pan,
  // and zero rolloff keeps it from changing the loudness.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcef(s, AL_REFERENCE_DISTANCE, 1.0f);
  voices_.push_back(s);
  return s;
}

// Unknown or already destroyed ids are ignored. Every record of the id has to go, because OpenAL
// may hand the same number to a later voice, and a stale entry in sent_ would make Set skip values
// the new source never received.
void AlDevice::DestroyVoice(uint32_t v) {
  auto it = std::find(voices_.begin(), voices_.end(), v);
  if (it == voices_.end()) return;
  Use();
  ALuint s = v;
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
  voices_.erase(it);
  bound_.erase(v);
  sent_.erase(v);
  pausedVoices_.erase(std::remove(pausedVoices_.begin(), pausedVoices_.end(), v),
                      pausedVoices_.end());
}

// Returns the clip's device buffer, uploading it on first use, or 0 on failure. Failures are not
// cached, so a later Play tries the upload again.
uint32_t AlDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers_.find(clip->id());
  if (it != buffers_.end()) return it->second.id;
  const bool stereo = clip->channels() == 2;
  size_t count = size_t(clip->samples()) * size_t(clip->channels());
  ALenum fmt;
  const void* data;
  size_t bytes;
  std::vector<int16_t> converted;
  if (clip->format() == AudioClip::Format::Int16) {
    fmt = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    data = clip->int16Data().data();
    bytes = count * sizeof(int16_t);
  } else if (floatBuffers_) {
    fmt = stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    data = clip->floatData().data();
    bytes = count * sizeof(float);
  } else {
    // Without float support the samples are scaled to 16 bits, dropping the fraction: 0.5 becomes
    // 16383 and anything above 1 becomes 32767. The vector is declared outside the branch because
    // `data` points into it until the upload.
    converted.resize(count);
    for (size_t i = 0; i < count; ++i)
      converted[i] = int16_t(std::clamp(clip->floatData()[i], -1.0f, 1.0f) * 32767.0f);
    fmt = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    data = converted.data();
    bytes = count * sizeof(int16_t);
  }
  // alBufferData takes its size as an int. Stereo float uses 8 bytes a frame, so the limit is
  // about 268 million frames, some 93 minutes at 48000 Hz.
  if (bytes > size_t(INT_MAX)) {
    log::ErrorOnce("audio-clip-size:" + clip->name(),
                   "audio clip '" + clip->name() + "' is too long for the sound device");
    return 0;
  }
  Use();
  alGetError();
  ALuint buf = 0;
  alGenBuffers(1, &buf);
  alBufferData(buf, fmt, data, ALsizei(bytes), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    if (buf) alDeleteBuffers(1, &buf);
    log::ErrorOnce("audio-clip-upload:" + clip->name(),
                   "audio clip '" + clip->name() + "' could not be handed to the sound device");
    return 0;
  }
  // The cache holds the clip weakly, so an upload alone does not keep a clip alive;
  // ReleaseUnusedBuffers relies on that.
  buffers_[clip->id()] = Buffer{clip, buf};
  return buf;
}

bool AlDevice::Play(uint32_t v, const std::shared_ptr<AudioClip>& clip, const Params& p) {
  if (!v || !clip) return false;
  uint32_t buf = BufferFor(clip);
  if (!buf) return false;
  Use();
  ALuint s = v;
  // OpenAL refuses a new buffer on a source that is playing or paused, so the stop must come
  // first.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, ALint(buf));
  // This strong reference keeps the clip from expiring while its buffer is attached, which stops
  // ReleaseUnusedBuffers from deleting a buffer in use.
  bound_[v] = clip;
  // Sent before the start so that the first mixed samples already have the right gain, pitch and
  // pan.
  Set(v, p);
  alSourcePlay(s);
  // A device that cannot pause itself would sound this voice during a pause, so it is held at once
  // and listed for Resume.
  if (paused_ && !devicePause_ && kind_ == Kind::Output) {
    alSourcePause(s);
    pausedVoices_.push_back(v);
  }
  return true;
}

void AlDevice::Set(uint32_t v, const Params& p) {
  if (!v) return;
  // Most voices hold still from frame to frame (a loop at one volume), and a moving one
  // changes one or two things at a time: only what changed is handed to OpenAL.
  Params q = p;
  q.gain = std::clamp(p.gain, 0.0f, 1.0f);
  q.pitch = std::max(p.pitch, 0.001f);
  // The clamped values are what is stored and compared: if gain 1.0 was sent last, a request for
  // 1.4 clamps to 1.0 and causes no call. A voice seen for the first time gets everything.
  auto [it, fresh] = sent_.try_emplace(v, q);
  const Params was = it->second;
  const bool gain = fresh || was.gain != q.gain, pitch = fresh || was.pitch != q.pitch;
  const bool loop = fresh || was.loop != q.loop;
  const bool direction = fresh || !std::equal(std::begin(q.direction), std::end(q.direction),
                                              std::begin(was.direction));
  if (!gain && !pitch && !loop && !direction) return;
  it->second = q;
  Use();
  ALuint s = v;
  if (gain) alSourcef(s, AL_GAIN, q.gain);
  if (pitch) alSourcef(s, AL_PITCH, q.pitch);
  if (direction) alSource3f(s, AL_POSITION, q.direction[0], q.direction[1], q.direction[2]);
  if (loop) alSourcei(s, AL_LOOPING, q.loop ? AL_TRUE : AL_FALSE);
}

// sent_ is left alone because the source keeps its gain, pitch, position and looping through a
// stop. The voice does leave pausedVoices_, or Resume would try to start it again.
void AlDevice::Stop(uint32_t v) {
  if (!v) return;
  Use();
  ALuint s = v;
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  bound_.erase(v);
  pausedVoices_.erase(std::remove(pausedVoices_.begin(), pausedVoices_.end(), v),
                      pausedVoices_.end());
}

bool AlDevice::Playing(uint32_t v) const {
  if (!v) return false;
  Use();
  ALint st = AL_STOPPED;
  alGetSourcei(ALuint(v), AL_SOURCE_STATE, &st);
  // A source paused by Pause still counts as playing, so a held voice is not mistaken for a
  // finished one.
  return st == AL_PLAYING || (st == AL_PAUSED && paused_);
}

float AlDevice::Offset(uint32_t v) const {
  if (!v) return 0.0f;
  Use();
  ALfloat sec = 0;
  alGetSourcef(ALuint(v), AL_SEC_OFFSET, &sec);
  return sec;
}

void AlDevice::SetListenerGain(float g) {
  Use();
  alListenerf(AL_GAIN, std::clamp(g, 0.0f, 1.0f));
}

void AlDevice::Pause() {
  if (paused_) return;
  paused_ = true;
  if (kind_ != Kind::Output) return;  // loopback mixing simply stops
  if (devicePause_) {
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
        alcGetProcAddress(Dev(device_), "alcDevicePauseSOFT"));
    if (pause) {
      pause(Dev(device_));
      return;
    }
    // Falls back to pausing the sources one by one; clearing the flag makes Resume take the
    // matching path.
    devicePause_ = false;
  }
  Use();
  for (uint32_t v : voices_) {
    ALint st = AL_STOPPED;
    alGetSourcei(ALuint(v), AL_SOURCE_STATE, &st);
    // Only sources that are really playing are listed, so Resume does not restart finished or
    // stopped ones.
    if (st == AL_PLAYING) {
      alSourcePause(ALuint(v));
      pausedVoices_.push_back(v);
    }
  }
}

void AlDevice::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (kind_ != Kind::Output) return;
  if (devicePause_) {
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
        alcGetProcAddress(Dev(device_), "alcDeviceResumeSOFT"));
    if (resume) resume(Dev(device_));
    return;
  }
  Use();
  for (uint32_t v : pausedVoices_) alSourcePlay(ALuint(v));
  pausedVoices_.clear();
}

void AlDevice::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (kind_ != Kind::Loopback || paused_ || !render_) {
    // Two floats per frame: 512 frames clear 4096 bytes. Since the mixer is not called, voice
    // positions stay where they are.
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    return;
  }
  Use();
  render_(device_, out, frames);
}

void AlDevice::ReleaseUnusedBuffers() {
  Use();
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Expired means no voice holds the clip through bound_ either, so the buffer is attached to no
    // source and OpenAL will accept the deletion.
    if (it->second.clip.expired()) {
      ALuint b = it->second.id;
      alDeleteBuffers(1, &b);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kb
