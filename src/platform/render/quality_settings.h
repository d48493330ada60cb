#pragma once
// Graphics quality levels: six named levels from 0 (lowest) to 5 (highest). The game sets
// a level by index (the settings panel offers 0, 2 and 4).

#include <string>
#include <vector>

namespace kb {

struct QualityLevel {
  std::string name;
  /// Share of the window's pixels the 3D scene is drawn at (0.25..1); the UI is always sharp.
  float renderScale = 1.0f;
  /// Anti-aliasing samples: 0 (off), 2 or 4. On a software rasteriser, where many samples
  /// cost more than the whole frame is allowed, a cheap edge-smoothing pass stands in.
  int antiAliasing = 0;
  /// Light worked out per pixel, with highlights (else per vertex: cheaper on slow GPUs).
  bool perPixelLighting = false;
  /// Shadows from the sun (drawn per pixel, so they need perPixelLighting).
  bool shadows = false;
  /// Shadow map side in texels.
  int shadowMapSize = 1024;
  /// Metres from the camera that shadows reach.
  float shadowDistance = 60.0f;
  /// Metres beyond which nothing is drawn (the fog closes in before it).
  float drawDistance = 400.0f;
  /// The shadow map is redrawn every this many frames (1: every frame); in between the
  /// last one is used again.
  int shadowInterval = 1;
  /// drawDistance where the GPU is a software rasteriser, which pays for every far vertex
  /// and pixel on the CPU: a shorter reach, the fog closing in sooner (never further).
  float softwareDrawDistance = 400.0f;
};

class QualitySettings {
 public:
  QualitySettings();

  /// Index of the level in force.
  int GetQualityLevel() const { return current_; }
  /// Sets the level; an index outside 0..5 logs one error and takes the nearest level.
  void SetQualityLevel(int index);
  const QualityLevel& current() const { return levels_[current_]; }
  const QualityLevel& level(int index) const;
  /// Replaces a level's settings (tests and benchmarks tune them).
  void SetLevel(int index, const QualityLevel& level);
  /// The levels' names, lowest first.
  std::vector<std::string> names() const;
  static constexpr int kCount = 6;
  /// The level a run starts with until the game sets one.
  static constexpr int kDefaultLevel = 2;

 private:
  std::vector<QualityLevel> levels_;
  int current_ = kDefaultLevel;
};

}  // namespace kb
