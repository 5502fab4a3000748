#pragma once

#include <utility>

namespace engine::detail {

// Clips the ray's parameter range [tNear, tFar] to the slab lo..hi on one axis (origin `o`,
// direction `d`); false when the range becomes empty. The same arithmetic as
// Bounds::IntersectRay, written out per axis for the hot loops of the casts.
inline bool RaySlab(float o, float d, float lo, float hi, float& tNear, float& tFar) {
  if (d == 0.0f) return !(o < lo || o > hi);
  float t0 = (lo - o) / d;
  float t1 = (hi - o) / d;
  if (t0 > t1) std::swap(t0, t1);
  if (t0 > tNear) tNear = t0;
  if (t1 < tFar) tFar = t1;
  return !(tNear > tFar);
}

}  // namespace engine::detail
