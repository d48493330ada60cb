/*
 * Builds and samples keyframe tracks. The Add methods clean the time, find or create the track for
 * the path and insert the key in time order; the samplers depend on that order, because Locate
 * finds the surrounding keys by binary search. Sampling changes nothing in the clip, so times may
 * be asked for in any order.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

// Keeps the keys sorted with no two at the same time, which makes the span between neighbours in
// Locate positive.
template <class T>
void Insert(std::vector<AnimationClip::Key<T>>& keys, float time, const T& value) {
  auto it = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const AnimationClip::Key<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time)
    it->value = value;
  else
    keys.insert(it, {time, value});
}

// NaN and infinity become 0 too, since a NaN key would break the sorted order that the searches
// need.
float CleanTime(float t) {
  return std::isfinite(t) ? std::max(t, 0.0f) : 0.0f;
}

// Index of the last key at or before `time`, and the fraction toward the next one.
template <class T>
size_t Locate(const std::vector<AnimationClip::Key<T>>& keys, float time, float& frac) {
  // With keys at 0, 2 and 4 s, a time of 3 stops at the key at 4, so the result is index 1 with a
  // fraction of 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimationClip::Key<T>& k) { return t < k.time; });
  frac = 0;
  if (it == keys.begin()) return 0;
  size_t i = size_t(it - keys.begin()) - 1;
  if (i + 1 < keys.size()) {
    float span = keys[i + 1].time - keys[i].time;
    frac = span > 0 ? (time - keys[i].time) / span : 0;
  }
  return i;
}

}  // namespace

// The reference is good only until another track is added, as tracks_ may then move its elements.
AnimationClip::Track& AnimationClip::TrackFor(const std::string& path) {
  for (auto& t : tracks_)
    if (t.path == path) return t;
  tracks_.push_back(Track{path, {}, {}, {}});
  return tracks_.back();
}

void AnimationClip::AddPositionKey(const std::string& path, float time, const Vector3& p) {
  time = CleanTime(time);
  Insert(TrackFor(path).position, time, p);
  lastKey_ = std::max(lastKey_, time);
}

void AnimationClip::AddRotationKey(const std::string& path, float time, const Quaternion& q) {
  time = CleanTime(time);
  Insert(TrackFor(path).rotation, time, q.normalized());
  lastKey_ = std::max(lastKey_, time);
}

void AnimationClip::AddActiveKey(const std::string& path, float time, bool active) {
  time = CleanTime(time);
  Insert(TrackFor(path).active, time, active);
  lastKey_ = std::max(lastKey_, time);
}

Vector3 AnimationClip::SamplePosition(const Track& t, float time) {
  if (t.position.empty()) return {};
  float f;
  size_t i = Locate(t.position, time, f);
  // From the last key on there is no i + 1 to blend with, so its value is held; a track with one
  // key always ends here. Locate also gives index 0 before the first key, hence the separate time
  // test.
  if (i + 1 >= t.position.size() || time < t.position.front().time) {
    return time < t.position.front().time ? t.position.front().value : t.position[i].value;
  }
  return Vector3::Lerp(t.position[i].value, t.position[i + 1].value, f);
}

Quaternion AnimationClip::SampleRotation(const Track& t, float time) {
  if (t.rotation.empty()) return {};
  float f;
  size_t i = Locate(t.rotation, time, f);
  if (i + 1 >= t.rotation.size() || time < t.rotation.front().time) {
    return time < t.rotation.front().time ? t.rotation.front().value : t.rotation[i].value;
  }
  return Quaternion::Lerp(t.rotation[i].value, t.rotation[i + 1].value, f);
}

}  // namespace kb
