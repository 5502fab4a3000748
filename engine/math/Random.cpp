/*
 * Generates repeatable pseudo-random integers, floats and points from four 32-bit state words.
 * Seeding expands one number into those words, and every draw goes through NextUInt(), which
 * advances them. The number and order of draws are therefore part of the result: an extra call
 * shifts all later values of that instance.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

constexpr uint32_t kDefaultSeed = 0x51A7E5EDu;

}  // namespace

Random::Random(uint32_t seed) {
  InitState(seed);
}

Random::Random() {
  // Consumes one value of the shared sequence. Default() must use the seeded constructor, or this
  // would call itself.
  InitState(Default().NextUInt());
}

Random& Random::Default() {
  static Random instance(kDefaultSeed);
  return instance;
}

void Random::InitState(uint32_t seed) {
  uint64_t sm = seed;
  const uint64_t a = SplitMix64(sm);
  const uint64_t b = SplitMix64(sm);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state is a fixed point
}

uint32_t Random::NextUInt() {
  // The result and t must be taken before the xors below change s_[1].
  const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (min == max) return min;
  const bool inverted = min > max;
  // Subtracting in 64 bits avoids overflow: the full int32 range gives 4294967295, which still
  // fits uint32.
  const uint32_t span = inverted ? static_cast<uint32_t>(int64_t(min) - max)
                                 : static_cast<uint32_t>(int64_t(max) - min);
  // Unbiased draw in [0, span) by multiply-and-reject.
  uint64_t m = uint64_t(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, 4 for a span of 6; rejecting smaller low words leaves every offset
    // equally likely.
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = uint64_t(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  const int64_t offset = static_cast<int64_t>(m >> 32);
  return static_cast<int32_t>(inverted ? int64_t(min) - offset : int64_t(min) + offset);
}

float Random::value() {
  // 24 bits fit a float exactly, and the largest, 16777215, gives exactly 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float t = value();
  float r = (1.0f - t) * min + t * max;  // exact at both ends
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  if (r < lo) r = lo;
  if (r > hi) r = hi;
  return r;
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes the order of the draws.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    const float sqr = p.sqrMagnitude();
    // Points near the centre are redrawn, so the division never meets a tiny length.
    if (sqr > 1e-4f) return p / std::sqrt(sqr);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
