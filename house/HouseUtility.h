#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "house/HouseDictionaries.h"

namespace Quorvanta::House {

class IModHouseModel;

// Closest points, projection parameters and nearness searches over house records.
// Searches keep the first of equal candidates and take only candidates strictly nearer
// than the threshold.
namespace HouseUtility {

// True when every point of the box spanned by a and b is farther from `point` than
// `distance` along some axis (so no point of the segment ab can be nearer).
bool OutsideBox(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& point,
                float distance);
engine::Vector3 ClosestPointOnSegement(const engine::Vector3& start, const engine::Vector3& End,
                                       const engine::Vector3& point);
engine::Vector3 ClosestPointOnLine(const engine::Vector3& start, const engine::Vector3& End,
                                   const engine::Vector3& point);
float distanceToLine(const engine::Vector3& start, const engine::Vector3& End,
                     const engine::Vector3& point);
// The position's parameter along start -> end, not clamped.
float inverseLerp(const engine::Vector3& start, const engine::Vector3& end,
                  const engine::Vector3& position);
// The displayed corner nearest to the point (local positions).
std::shared_ptr<Corner> getClosestCorner(CornerSerDict& corners, float threshold,
                                         const engine::Vector3& point);
// The same among the given corners, taken in their order.
std::shared_ptr<Corner> getClosestCorner(const std::vector<std::shared_ptr<Corner>>& corners,
                                         float threshold, const engine::Vector3& point);
// The displayed corner nearest to the ray's line (world positions).
std::shared_ptr<Corner> getClosestCorner(CornerSerDict& corners, const engine::Ray& ray,
                                         float threshold);
// The displayed segment nearest to the ray's origin on the screen of the current camera.
std::shared_ptr<Segment> getClosestSegment(SegmentSerDict& segments, const engine::Ray& ray,
                                           float maxDistance);
// The corner is on a level whose gizmos are shown; a corner without a level is not.
bool isDisplayed(const Corner& corner);
// The corners of `ids` through `cache`: looked up in the model again only while the
// cache holds fewer corners than there are ids.
const std::vector<std::shared_ptr<Corner>>& resolveCorners(
    IModHouseModel& model, const std::vector<int32_t>& ids,
    std::vector<std::shared_ptr<Corner>>& cache);

}  // namespace HouseUtility

}  // namespace Quorvanta::House
