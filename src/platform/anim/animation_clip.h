#pragma once
// A keyframed cutscene: per-object tracks of local position, local rotation and active
// flag keys. Objects are addressed by a path of child names under the object that plays
// the clip ("" is that object itself, "Bus/Door" a grandchild).
//
// Between keys, positions interpolate linearly and rotations by normalised lerp; before
// the first key a track holds its first value, after the last its last. Active keys are
// events: a flag is set when playback passes its key.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace kb {

class AnimationClip {
 public:
  template <class T>
  struct Key {
    float time;
    T value;
  };
  struct Track {
    std::string path;
    std::vector<Key<Vector3>> position;
    std::vector<Key<Quaternion>> rotation;
    std::vector<Key<bool>> active;
  };

  explicit AnimationClip(std::string name = "clip") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  /// Keys at `time` seconds (0 or more; a negative time is taken as 0). A key at the time
  /// of an existing key of the same kind replaces it.
  void AddPositionKey(const std::string& path, float time, const Vector3& localPosition);
  void AddRotationKey(const std::string& path, float time, const Quaternion& localRotation);
  void AddEulerKey(const std::string& path, float time, const Vector3& localEulerDegrees) {
    AddRotationKey(path, time, Quaternion::Euler(localEulerDegrees));
  }
  void AddActiveKey(const std::string& path, float time, bool active);

  /// Seconds: the latest key, or longer when set so.
  float length() const { return std::max(length_, lastKey_); }
  void setLength(float seconds) { length_ = std::max(seconds, 0.0f); }

  const std::vector<Track>& tracks() const { return tracks_; }
  static Vector3 SamplePosition(const Track& t, float time);
  static Quaternion SampleRotation(const Track& t, float time);

 private:
  Track& TrackFor(const std::string& path);
  std::string name_;
  std::vector<Track> tracks_;
  float length_ = 0;
  float lastKey_ = 0;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace kb
