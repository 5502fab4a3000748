/*
 * Geometry helpers and nearest-record searches for the house model. The line functions all rest on
 * one projection parameter. The corner searches share a single loop and differ only in how they
 * measure distance and what they may skip early, while the segment search works in screen space.
 * Each search starts with the caller's limit as the best distance and returns null when nothing
 * beats it.
 */
#include "house/HouseUtility.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/render/Camera.h"
#include "house/Corner.h"
#include "house/IModHouseModel.h"
#include "house/Level.h"
#include "house/Segment.h"

namespace Quorvanta::House::HouseUtility {

namespace {

// Projects p onto the line and gives the position as a fraction of ab. With a = (0,0,0), b =
// (4,0,0) and p = (1,3,0) the result is 4 / 16 = 0.25. Values below 0 or above 1 lie beyond the
// ends. The points a and b must differ, since the squared length is the divisor.
float Parameter(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p) {
  const engine::Vector3 ab = b - a;
  return engine::Vector3::Dot(p - a, ab) / ab.sqrMagnitude();
}

// The first displayed corner whose `distance` is strictly below `threshold` and below
// every other's.
// `far(corner, bound)` may skip a corner whose distance cannot be below the bound.
const std::shared_ptr<Corner>& Record(const std::pair<int32_t, std::shared_ptr<Corner>>& e) {
  // The parameter type must match the dictionary's entry type exactly. If the key were const
  // there, a temporary pair would be built and the returned reference would dangle.
  return e.second;
}
// This overload lets the same search loop run over a plain vector of corners.
const std::shared_ptr<Corner>& Record(const std::shared_ptr<Corner>& corner) {
  return corner;
}

// The bound handed to `far` shrinks with each better corner, so later ones are rejected more
// cheaply, before the level look-up. With threshold 0.5 and distances 0.4, 0.3, 0.3 the second
// corner wins. Entries must not be null.
template <class Corners, class Distance, class Far>
std::shared_ptr<Corner> closestDisplayedCorner(const Corners& corners, float threshold,
                                               Distance distance, Far far) {
  std::shared_ptr<Corner> best;
  float bestDistance = threshold;
  for (const auto& entry : corners) {
    const std::shared_ptr<Corner>& corner = Record(entry);
    if (far(*corner, bestDistance)) continue;
    if (!isDisplayed(*corner)) continue;
    const float d = distance(*corner);
    if (d < bestDistance) {
      bestDistance = d;
      best = corner;
    }
  }
  return best;
}

}  // namespace

bool OutsideBox(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& point,
                float distance) {
  // A little over the distance: the box test must not skip what the rounded distance of
  // the closest point would still take.
  const float margin = distance * 1.001f + 1e-6f;
  // One axis is enough to prove the point is out of reach, but a false result proves nothing. For
  // a single corner at the origin and distance 1, the point (0.9, 0.9, 0) is not rejected although
  // it is about 1.27 away, so callers still measure.
  const auto gap = [&](float u, float v, float p) {
    return std::min(u, v) - p > margin || p - std::max(u, v) > margin;
  };
  return gap(a.x, b.x, point.x) || gap(a.y, b.y, point.y) || gap(a.z, b.z, point.z);
}

engine::Vector3 ClosestPointOnSegement(const engine::Vector3& start, const engine::Vector3& End,
                                       const engine::Vector3& point) {
  // For a segment from (0,0,0) to (4,0,0) and the point (6,1,0), t is 1.5 and the end is returned;
  // ClosestPointOnLine would give (6,0,0).
  const float t = Parameter(start, End, point);
  if (t < 0.0f) return start;
  if (t > 1.0f) return End;
  return start + (End - start) * t;
}

engine::Vector3 ClosestPointOnLine(const engine::Vector3& start, const engine::Vector3& End,
                                   const engine::Vector3& point) {
  return start + (End - start) * Parameter(start, End, point);
}

float distanceToLine(const engine::Vector3& start, const engine::Vector3& End,
                     const engine::Vector3& point) {
  return engine::Vector3::Distance(point, ClosestPointOnLine(start, End, point));
}

float inverseLerp(const engine::Vector3& start, const engine::Vector3& end,
                  const engine::Vector3& position) {
  return Parameter(start, end, position);
}

bool isDisplayed(const Corner& corner) {
  std::shared_ptr<Level> level = corner.getLevel();
  return level && level->displayGizmos;
}

std::shared_ptr<Corner> getClosestCorner(const std::vector<std::shared_ptr<Corner>>& corners,
                                         float threshold, const engine::Vector3& point) {
  return closestDisplayedCorner(
      corners, threshold,
      [&](const Corner& corner) { return engine::Vector3::Distance(point, corner.position); },
      [&](const Corner& corner, float bound) {
        // A corner is passed as both ends of the box, which shrinks the box to a point.
        return OutsideBox(corner.position, corner.position, point, bound);
      });
}

std::shared_ptr<Corner> getClosestCorner(CornerSerDict& corners, float threshold,
                                         const engine::Vector3& point) {
  return closestDisplayedCorner(
      corners, threshold,
      [&](const Corner& corner) { return engine::Vector3::Distance(point, corner.position); },
      [&](const Corner& corner, float bound) {
        return OutsideBox(corner.position, corner.position, point, bound);
      });
}

std::shared_ptr<Corner> getClosestCorner(CornerSerDict& corners, const engine::Ray& ray,
                                         float threshold) {
  return closestDisplayedCorner(
      corners, threshold,
      [&](const Corner& corner) {
        // The ray counts as an endless line, so corners behind its origin qualify too. Its
        // direction need not have unit length, because the projection divides by the squared
        // length.
        const engine::Vector3 world = corner.getWorldPosition();
        return engine::Vector3::Distance(
            world, ClosestPointOnLine(ray.origin, ray.origin + ray.direction, world));
      },
      [](const Corner&, float) { return false; });
}

std::shared_ptr<Segment> getClosestSegment(SegmentSerDict& segments, const engine::Ray& ray,
                                           float maxDistance) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return nullptr;
  const engine::Vector3 origin = camera->WorldToScreenPoint(ray.origin);
  // Corners end several segments each: each is tested and projected once per search.
  std::unordered_map<const Corner*, std::optional<engine::Vector3>> screen;
  screen.reserve(segments.Count());
  // A corner that is not displayed keeps an empty optional, so its hidden state is remembered as
  // well and not looked up again.
  const auto project = [&](const Corner& corner) -> const std::optional<engine::Vector3>& {
    auto [it, added] = screen.try_emplace(&corner);
    if (added && isDisplayed(corner))
      it->second = camera->WorldToScreenPoint(corner.getWorldPosition());
    return it->second;
  };
  std::shared_ptr<Segment> best;
  float bestDistance = maxDistance;
  for (const auto& [id, segment] : segments) {
    // The reference `a` stays valid while the second call inserts, because unordered_map never
    // moves its elements, even when it rehashes. A container without that guarantee would break
    // this. Both ends must be displayed for the segment to count.
    const std::optional<engine::Vector3>& a = project(*segment->getStartCorner());
    const std::optional<engine::Vector3>& b = project(*segment->getEndCorner());
    if (!a || !b) continue;
    // The distance covers all three components WorldToScreenPoint returns, and maxDistance is
    // compared in that same space, not in world units.
    const float distance =
        engine::Vector3::Distance(origin, ClosestPointOnSegement(*a, *b, origin));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = segment;
    }
  }
  return best;
}

const std::vector<std::shared_ptr<Corner>>& resolveCorners(
    IModHouseModel& model, const std::vector<int32_t>& ids,
    std::vector<std::shared_ptr<Corner>>& cache) {
  // Only the counts are compared: with 3 cached corners and 4 ids all four are fetched again, but
  // replacing an id without changing the count keeps the old corners. Whoever edits ids that way
  // has to clear the cache.
  if (cache.size() < ids.size()) {
    std::vector<std::shared_ptr<Corner>> resolved;
    resolved.reserve(ids.size());
    for (int32_t id : ids)
      resolved.push_back(model.getCornerByID(id));
    // Assigned only after every look-up has succeeded; if getCornerByID throws, the cache keeps
    // its previous content.
    cache = std::move(resolved);
  }
  return cache;
}

}  // namespace Quorvanta::House::HouseUtility
