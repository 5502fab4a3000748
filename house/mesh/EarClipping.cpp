#include "house/mesh/EarClipping.h"

#include <algorithm>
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

// The ring being clipped, a doubly linked list over the points, with the vertices that do
// not turn left (reflex, collinear, repeated) kept in a uniform grid. Only such a vertex
// can lie in a candidate ear of a simple polygon, so an ear test looks at the few of them
// in the cells under the ear's bounds instead of at every vertex.
class Ring {
 public:
  Ring(const std::vector<Vector2>& points, bool clockwise) : points_(points) {
    const size_t n = points.size();
    nodes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      Node& node = nodes_[i];
      node.point = static_cast<int32_t>(clockwise ? n - 1 - i : i);
      node.prev = (i + n - 1) % n;
      node.next = (i + 1) % n;
    }
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vector2& p : points) {
      minX = std::min(minX, static_cast<double>(p.x));
      maxX = std::max(maxX, static_cast<double>(p.x));
      minY = std::min(minY, static_cast<double>(p.y));
      maxY = std::max(maxY, static_cast<double>(p.y));
    }
    side_ = std::clamp(static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n)))), size_t{1},
                       size_t{1024});
    minX_ = minX;
    minY_ = minY;
    cellW_ = maxX > minX ? (maxX - minX) / static_cast<double>(side_) : 1.0;
    cellH_ = maxY > minY ? (maxY - minY) / static_cast<double>(side_) : 1.0;
    cells_.resize(side_ * side_);
    for (size_t i = 0; i < n; ++i)
      Classify(i);
  }

  size_t next(size_t node) const { return nodes_[node].next; }
  size_t prev(size_t node) const { return nodes_[node].prev; }
  int32_t point(size_t node) const { return nodes_[node].point; }
  const Vector2& at(size_t node) const { return points_[static_cast<size_t>(point(node))]; }

  float Turn(size_t node) const { return Cross(at(prev(node)), at(node), at(next(node))); }

  // True when no vertex other than the three lies in the triangle prev-node-next.
  bool Empty(size_t node) const {
    const size_t p = prev(node);
    const size_t q = next(node);
    const Vector2& a = at(p);
    const Vector2& b = at(node);
    const Vector2& c = at(q);
    const size_t x0 = Column(std::min({a.x, b.x, c.x}));
    const size_t x1 = Column(std::max({a.x, b.x, c.x}));
    const size_t y0 = Row(std::min({a.y, b.y, c.y}));
    const size_t y1 = Row(std::max({a.y, b.y, c.y}));
    for (size_t y = y0; y <= y1; ++y) {
      for (size_t x = x0; x <= x1; ++x) {
        for (size_t k : cells_[y * side_ + x]) {
          const Node& other = nodes_[k];
          if (!other.alive || other.convex || k == p || k == node || k == q) continue;
          const Vector2& v = at(k);
          if (v == a || v == b || v == c) continue;
          if (Inside(v, a, b, c)) return false;
        }
      }
    }
    return true;
  }

  // Takes the node out; its neighbours' turns change and are classified again.
  void Remove(size_t node) {
    Node& gone = nodes_[node];
    gone.alive = false;
    nodes_[gone.prev].next = gone.next;
    nodes_[gone.next].prev = gone.prev;
    Classify(gone.prev);
    Classify(gone.next);
  }

 private:
  struct Node {
    int32_t point = 0;
    size_t prev = 0;
    size_t next = 0;
    bool alive = true;
    bool convex = false;
    bool listed = false;
  };

  size_t Cell(double offset, double size) const {
    const double index = std::floor(offset / size);
    if (!(index > 0.0)) return 0;
    return std::min(static_cast<size_t>(std::min(index, 1e9)), side_ - 1);
  }
  size_t Column(float x) const { return Cell(static_cast<double>(x) - minX_, cellW_); }
  size_t Row(float y) const { return Cell(static_cast<double>(y) - minY_, cellH_); }

  void Classify(size_t node) {
    Node& n = nodes_[node];
    n.convex = Turn(node) > 0.0f;
    if (n.convex || n.listed) return;
    n.listed = true;
    const Vector2& p = at(node);
    cells_[Row(p.y) * side_ + Column(p.x)].push_back(node);
  }

  const std::vector<Vector2>& points_;
  std::vector<Node> nodes_;
  std::vector<std::vector<size_t>> cells_;
  size_t side_ = 1;
  double minX_ = 0.0;
  double minY_ = 0.0;
  double cellW_ = 1.0;
  double cellH_ = 1.0;
};

}  // namespace

std::vector<int32_t> Triangulate(const std::vector<Vector2>& points) {
  std::vector<int32_t> triangles;
  const size_t count = points.size();
  if (count < 3) return triangles;
  for (const Vector2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return triangles;
  }
  // Work on the polygon counter-clockwise; emit each ear reversed.
  Ring ring(points, SignedArea(points) < 0.0f);
  triangles.reserve((count - 2) * 3);

  size_t left = count;
  size_t misses = 0;
  size_t at = 0;
  while (left > 3) {
    const size_t prev = ring.prev(at);
    const size_t next = ring.next(at);
    const float turn = ring.Turn(at);
    const bool ear = turn > 0.0f && ring.Empty(at);
    if (ear) {
      triangles.insert(triangles.end(), {ring.point(prev), ring.point(next), ring.point(at)});
    }
    // A collinear or repeated point is dropped without a triangle; so is any point once a
    // whole round found no ear (a polygon that is not simple).
    if (ear || turn == 0.0f || misses >= left) {
      ring.Remove(at);
      --left;
      misses = 0;
      at = next;
      continue;
    }
    ++misses;
    at = next;
  }
  // The last three in their first order, as the points run.
  const size_t first = std::min({ring.prev(at), at, ring.next(at)});
  const size_t second = ring.next(first);
  const size_t third = ring.next(second);
  if (ring.Turn(second) > 0.0f) {
    triangles.insert(triangles.end(), {ring.point(first), ring.point(third), ring.point(second)});
  }
  return triangles;
}

}  // namespace Quorvanta::House::EarClipping
