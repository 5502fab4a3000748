#include "house/mesh/EarClipping.h"

#include <cmath>

namespace Quorvanta::House::EarClipping {

namespace {

using engine::Vector2;

float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float SignedArea(const std::vector<Vector2>& points) {
  float area = 0.0f;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    area += points[j].x * points[i].y - points[i].x * points[j].y;
  }
  return area / 2.0f;
}

// Inside the counter-clockwise triangle abc or on its edges: a point on the cut would
// leave a pinched remainder whose next ear overlaps the first.
bool Inside(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

std::vector<int32_t> Triangulate(const std::vector<Vector2>& points) {
  std::vector<int32_t> triangles;
  const size_t count = points.size();
  if (count < 3) return triangles;
  for (const Vector2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return triangles;
  }
  // Work on the polygon counter-clockwise; emit each ear reversed.
  std::vector<int32_t> ring(count);
  const bool clockwise = SignedArea(points) < 0.0f;
  for (size_t i = 0; i < count; ++i)
    ring[i] = static_cast<int32_t>(clockwise ? count - 1 - i : i);
  triangles.reserve((count - 2) * 3);

  size_t misses = 0;
  size_t at = 0;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    const size_t prev = (at + n - 1) % n;
    const size_t next = (at + 1) % n;
    const Vector2& a = points[static_cast<size_t>(ring[prev])];
    const Vector2& b = points[static_cast<size_t>(ring[at])];
    const Vector2& c = points[static_cast<size_t>(ring[next])];
    const float turn = Cross(a, b, c);
    bool ear = turn > 0.0f;
    for (size_t k = 0; ear && k < n; ++k) {
      if (k == prev || k == at || k == next) continue;
      const Vector2& p = points[static_cast<size_t>(ring[k])];
      if (p == a || p == b || p == c) continue;
      if (Inside(p, a, b, c)) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {ring[prev], ring[next], ring[at]});
    }
    // A collinear or repeated point is dropped without a triangle; so is any point once a
    // whole round found no ear (a polygon that is not simple).
    if (ear || turn == 0.0f || misses >= n) {
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at));
      misses = 0;
      if (at >= ring.size()) at = 0;
      continue;
    }
    ++misses;
    at = (at + 1) % n;
  }
  const Vector2& a = points[static_cast<size_t>(ring[0])];
  const Vector2& b = points[static_cast<size_t>(ring[1])];
  const Vector2& c = points[static_cast<size_t>(ring[2])];
  if (Cross(a, b, c) > 0.0f) triangles.insert(triangles.end(), {ring[0], ring[2], ring[1]});
  return triangles;
}

}  // namespace Quorvanta::House::EarClipping
