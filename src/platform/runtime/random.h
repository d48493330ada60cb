#pragma once
// Random numbers. One generator per run (seeded with --seed, or the clock), plus
// generators that the game seeds itself from the millisecond tick.

#include <cstdint>

namespace kb {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { InitState(seed); }
  void InitState(uint64_t seed);
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1].
  float value();
  uint64_t NextU64();

  /// Milliseconds since the run started, as the engine counts them (deterministic in headless
  /// runs).
  static int32_t TickCount();
  static void SetTickSource(int32_t (*source)());
  /// A generator seeded from the millisecond tick.
  static Random FromTick() {
    return Random(static_cast<uint64_t>(static_cast<uint32_t>(TickCount())));
  }

 private:
  uint64_t s_[2];
};

}  // namespace kb
