/*
 * Makes the game's sounds by name and keeps them in clips_, so a sound is synthesised once and
 * then reused. Build fills in whatever is still lacking ahead of time, on several threads; Get
 * returns a kept clip or makes it on the spot. Neither locks clips_, so calls on one bank must not
 * overlap.
 */
#include "content/sound/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "content/sound/sound_clips.h"
#include "platform/runtime/log.h"

namespace kb {

namespace {

using Maker = std::function<AudioClipPtr()>;

// The bank keeps its clips in 16-bit samples: what the sound card plays, in half the
// room of the synthesiser's floats (the music alone is some 3 MB of them).
AudioClipPtr Kept(const AudioClipPtr& made) {
  return AudioClip::AsInt16(made);
}

// The table is built on first use and then stays unchanged, so Build can keep pointers into it. A
// new sound needs a row here for Names, Build and Get to find it.
const std::vector<std::pair<std::string, Maker>>& Makers() {
  static const std::vector<std::pair<std::string, Maker>> makers = {
      {SoundBank::kMenuMusic, sound::MakeMenuMusic},
      {SoundBank::kGameplayMusic, sound::MakeGameplayMusic},
      {SoundBank::kButtonClick, sound::MakeButtonClick},
      {SoundBank::kCoin, sound::MakeCoin},
      {SoundBank::kMissionFailed, sound::MakeMissionFailed},
      {SoundBank::kMissionCompleted, sound::MakeMissionCompleted},
      {SoundBank::kEngine, sound::MakeEngineLoop},
      {SoundBank::kSkid, sound::MakeSkid},
      {SoundBank::kRolling, sound::MakeRolling},
      {SoundBank::kBump, sound::MakeBump},
      {SoundBank::kMediumCrash, [] { return sound::MakeMediumCrash(1); }},
      {SoundBank::kStrongCrash, [] { return sound::MakeStrongCrash(1); }},
  };
  return makers;
}

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (auto& [n, m] : Makers()) v.push_back(n);
    return v;
  }();
  return names;
}

void SoundBank::Build(int threads) {
  std::vector<const std::pair<std::string, Maker>*> todo;
  for (auto& m : Makers())
    if (!clips_.count(m.first)) todo.push_back(&m);
  if (todo.empty()) return;
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
  if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  threads = std::min<int>(threads, int(todo.size()));
  // Sized up front so that workers write to separate slots without a lock.
  std::vector<AudioClipPtr> made(todo.size());
  if (threads <= 1) {
    for (size_t i = 0; i < todo.size(); ++i) made[i] = Kept(todo[i]->second());
  } else {
    // The synthesis shares nothing between clips, so each worker takes the next one.
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i; (i = next.fetch_add(1)) < todo.size();) made[i] = Kept(todo[i]->second());
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 4 threads means 3 in the pool.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers hold these locals by reference, and `made` must be complete before it is moved
    // into the map.
    for (auto& t : pool) t.join();
  }
  for (size_t i = 0; i < todo.size(); ++i) clips_[todo[i]->first] = std::move(made[i]);
}

AudioClipPtr SoundBank::Get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  for (auto& [n, make] : Makers())
    if (n == name) return clips_[name] = Kept(make());
  std::string known;
  for (auto& n : Names()) known += (known.empty() ? "" : ", ") + n;
  // The name is part of the key, so different unknown names are told apart.
  log::ErrorOnce("sound-bank:" + name,
                 "no generated sound named '" + name + "' (there are: " + known + ")");
  return nullptr;
}

}  // namespace kb
