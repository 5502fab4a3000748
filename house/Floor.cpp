/*
 * Turns a floor's outline and the cutouts through it into one closed loop of points, and maintains
 * the floor's corner and cutout ids. `getEdittedFloor` gives the loops one winding, then
 * repeatedly asks `getClosestPoint` for the hole nearest the loop built so far and has
 * `insertLoop` splice it in. The resolved corners and cutouts are caches of the id lists, so an
 * edit to a list must drop or update its cache. Winding is measured about the vertical axis,
 * ignoring height.
 */
#include "house/Floor.h"

#include <algorithm>
#include <cmath>

#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

constexpr float kDegrees = 57.29578f;

}  // namespace

// With v = (0, 0, 1) and 90 degrees the result is about (1, 0, 0); y stays as it is.
Vector3 RotateAboutVertical(const Vector3& v, float degrees) {
  const float a = degrees / kDegrees;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

const std::vector<std::shared_ptr<Corner>>& Floor::getCorners() {
  return HouseUtility::resolveCorners(*myModel, cornerIDs, tempCorners);
}

const std::vector<std::shared_ptr<CustomCutout>>& Floor::getCutouts() {
  // Size alone triggers the rebuild, so swapping one id for another needs `tempCutouts` cleared.
  // An id without a cutout keeps the cache short and repeats the search at each call.
  if (tempCutouts.size() < myCutOuts.size()) {
    tempCutouts.clear();
    const auto& all = myModel->getCutouts();
    for (int32_t id : myCutOuts) {
      auto found = std::find_if(all.begin(), all.end(),
                                [id](const auto& cutout) { return cutout && cutout->UID == id; });
      if (found != all.end()) tempCutouts.push_back(*found);
    }
  }
  return tempCutouts;
}

Vector3 Floor::getMiddlePoint() {
  const auto& corners = getCorners();
  Vector3 sum;
  for (const auto& corner : corners)
    sum += corner->position;
  return corners.empty() ? sum : sum / static_cast<float>(corners.size());
}

void Floor::addCustomCutout(const std::shared_ptr<CustomCutout>& cutout) {
  tempCutouts.push_back(cutout);
  myCutOuts.push_back(cutout->UID);
}

void Floor::DeleteCustomCutout(const CustomCutout& cutout) {
  tempCutouts.clear();
  if (auto it = std::find(myCutOuts.begin(), myCutOuts.end(), cutout.UID); it != myCutOuts.end())
    myCutOuts.erase(it);
}

bool Floor::removePoint(const Corner& corner) {
  auto it = std::find(cornerIDs.begin(), cornerIDs.end(), corner.UID);
  const bool removed = it != cornerIDs.end();
  if (removed) cornerIDs.erase(it);
  reset();
  return removed;
}

void Floor::reset() {
  tempProperty = myModel->getPropertyByID(myProperty);
  tempCorners.clear();
}

float Floor::AngleOffAroundAxis(const Vector3& v, const Vector3& forward, const Vector3& axis,
                                bool clockwise) {
  // The result is a signed angle in radians, from -pi to pi. For forward +z, axis +y and v = +x,
  // the clockwise form gives right = -x and fwd = +z, so atan2(-1, 0) is -pi/2.
  Vector3 right;
  Vector3 fwd;
  if (clockwise) {
    right = Vector3::Cross(forward, axis);
    fwd = Vector3::Cross(axis, right);
  } else {
    right = Vector3::Cross(axis, forward);
    fwd = Vector3::Cross(right, axis);
  }
  return std::atan2(Vector3::Dot(v, right), Vector3::Dot(v, fwd));
}

// Adds the signed angle at each corner, the last two wrapping round to the start. The square
// (0,0), (0,1), (1,1), (1,0) in x and z gives four times -pi/2, a negative sum, hence true; the
// reverse order gives a positive sum and false.
bool Floor::isClockwise(const Loop& p) {
  const size_t n = p.size();
  if (n < 2) return false;
  float sum = 0.0f;
  for (size_t i = 0; i + 2 < n; ++i)
    sum += AngleOffAroundAxis(p[i] - p[i + 1], p[i + 2] - p[i + 1], Vector3::up, true);
  sum += AngleOffAroundAxis(p[n - 2] - p[n - 1], p[0] - p[n - 1], Vector3::up, true);
  sum += AngleOffAroundAxis(p[n - 1] - p[0], p[1] - p[0], Vector3::up, true);
  return sum < 0.0f;
}

bool Floor::isClockwise(const std::vector<std::shared_ptr<Corner>>& corners) {
  Loop points;
  points.reserve(corners.size());
  for (const auto& corner : corners)
    points.push_back(corner->position);
  return isClockwise(points);
}

bool Floor::isClockwise() {
  return isClockwise(getCorners());
}

Floor::Loop Floor::TurnClockwise(const Loop& points) {
  if (isClockwise(points)) return points;
  return Loop(points.rbegin(), points.rend());
}

Floor::Loop Floor::TurnClockwise(const std::vector<std::shared_ptr<Corner>>& corners) {
  Loop points;
  points.reserve(corners.size());
  for (const auto& corner : corners)
    points.push_back(corner->position);
  return TurnClockwise(points);
}

Floor::Loop Floor::getEdittedFloor(std::vector<std::string>* skipped) {
  const auto note = [skipped](std::string text) {
    if (skipped) skipped->push_back(std::move(text));
  };
  // `loops[0]` is the outline and `holes[i]` belongs to `loops[i + 1]`. A throwing `getCorners`
  // leaves before either push, which keeps the two in step.
  std::vector<Loop> loops;
  std::vector<std::shared_ptr<CustomCutout>> holes;
  loops.push_back(TurnClockwise(getCorners()));
  for (const auto& cutout : getCutouts()) {
    try {
      const auto& corners = cutout->getCorners();
      if (corners.empty()) continue;
      if (corners.size() < 3) {
        note("cutout " + std::to_string(cutout->UID) + " has fewer than three corners");
        continue;
      }
      loops.push_back(TurnClockwise(corners));
      holes.push_back(cutout);
    } catch (const std::out_of_range&) {
      note("cutout " + std::to_string(cutout->UID) + " names a corner the house does not hold");
    }
  }
  if (getCutouts().size() < myCutOuts.size()) note("a cutout id names no cutout");

  // A reference and pointers into `loops` are held from here on, so nothing may be added to it.
  Loop& merged = loops.front();
  std::vector<Loop*> remaining;
  for (Loop& loop : loops)
    remaining.push_back(&loop);
  bridgedCutouts.clear();
  const size_t passes = loops.size() - 1;
  for (size_t pass = 0; pass < passes; ++pass) {
    int toCheck = -1;
    int foundIndex = -1;
    Loop* found = nullptr;
    if (!getClosestPoint(remaining, merged, toCheck, found, foundIndex)) {
      note("holes 10000 or more from the outline");
      break;
    }
    insertLoop(merged, toCheck, *found, foundIndex);
    bridgedCutouts.push_back(holes[static_cast<size_t>(found - &loops[1])]);
    remaining.erase(std::find(remaining.begin(), remaining.end(), found));
  }
  return merged;
}

bool Floor::getClosestPoint(const std::vector<Loop*>& loops, const Loop& merged, int& toCheckIndex,
                            Loop*& foundList, int& foundIndex) const {
  float best = 10000.0f;
  toCheckIndex = -1;
  foundList = nullptr;
  foundIndex = -1;
  for (Loop* loop : loops) {
    if (loop == &merged) continue;
    for (const Vector3& p : *loop) {
      for (const Vector3& q : merged) {
        const float distance = Vector3::Distance(p, q);
        if (distance < best) {
          best = distance;
          toCheckIndex =
              static_cast<int>(std::find(merged.begin(), merged.end(), q) - merged.begin());
          foundList = loop;
          foundIndex = static_cast<int>(std::find(loop->begin(), loop->end(), p) - loop->begin());
        }
      }
    }
  }
  return foundList != nullptr;
}

// The result is merged up to a, the hole backwards from b all the way round, p2, p1, then the rest
// of merged. With m = 4, n = 3, a = 1, b = 0 that is M0 M1 H0 H2 H1 p2 p1 M2 M3, nine points. The
// way back uses p2 and p1, slightly displaced copies of H0 and M1, instead of repeating those
// points exactly.
void Floor::insertLoop(Loop& merged, int mergedIndex, const Loop& hole, int holeIndex) {
  cornerPoints.clear();
  const auto m = static_cast<int>(merged.size());
  const auto n = static_cast<int>(hole.size());
  const int a = mergedIndex;
  const int b = holeIndex;
  const Vector3 p1 = findPerpendicular(hole[static_cast<size_t>(b)], merged[static_cast<size_t>(a)],
                                       merged[static_cast<size_t>((a + 1) % m)]);
  const Vector3 p2 =
      findPerpendicular(hole[static_cast<size_t>((b + 1) % n)], hole[static_cast<size_t>(b)],
                        merged[static_cast<size_t>(a)]);
  Loop result;
  result.reserve(merged.size() + hole.size() + 2);
  result.insert(result.end(), merged.begin(), merged.begin() + a + 1);
  for (int k = 0; k < n; ++k)
    result.push_back(hole[static_cast<size_t>(((b - k) % n + n) % n)]);
  result.push_back(p2);
  result.push_back(p1);
  result.insert(result.end(), merged.begin() + a + 1, merged.end());
  merged = std::move(result);
}

// Moves `origin` by 0.0001 along the target direction, turned by half the angle to the anchor.
// `fabs` drops the sign, so the turn is in the same sense whichever side the anchor is on. With
// the anchor toward +x and the target toward +z the angle is 90, and the offset is about (0.00007,
// 0, 0.00007).
Vector3 Floor::findPerpendicular(const Vector3& anchor, const Vector3& origin,
                                 const Vector3& target) {
  const Vector3 u = (anchor - origin).normalized();
  const Vector3 w = (target - origin).normalized();
  const float theta = std::fabs(AngleOffAroundAxis(u, w, Vector3::up, true)) * kDegrees;
  return origin + RotateAboutVertical(w, theta / 2.0f) * 0.0001f;
}

}  // namespace Quorvanta::House
