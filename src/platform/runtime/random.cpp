/*
 * Generates random numbers from a 128-bit state that InitState expands from one seed; equal seeds
 * give equal sequences. The tick source is shared by the whole process and can be replaced.
 */
#include "platform/runtime/random.h"

#include <chrono>

namespace kb {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
int32_t steadyTick() {
  // Set on the first call, so ticks count from there.
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count());
}
int32_t (*gTickSource)() = &steadyTick;
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  s_[0] = splitmix(x);
  s_[1] = splitmix(x);
  // An all-zero state would produce zeros forever.
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

uint64_t Random::NextU64() {
  // xoroshiro128+
  uint64_t s0 = s_[0], s1 = s_[1];
  uint64_t r = s0 + s1;
  s1 ^= s0;
  s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  s_[1] = (s1 << 37) | (s1 >> 27);
  return r;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened first because the span may not fit an int: -2000000000 to 2000000000 spans 4000000000.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(NextU64() % span));
}

float Random::value() {
  // Keeps the top 24 bits; their maximum, 16777215, divides to exactly 1.
  return static_cast<float>((NextU64() >> 40) / double((1ull << 24) - 1));
}

float Random::Range(float lo, float hi) {
  return lo + (hi - lo) * value();
}

int32_t Random::TickCount() {
  return gTickSource();
}
void Random::SetTickSource(int32_t (*source)()) {
  // Null restores the steady clock.
  gTickSource = source ? source : &steadyTick;
}

}  // namespace kb
