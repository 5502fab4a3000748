/*
 * Gives either an empty string or one sentence that says why a set of house records is refused.
 * Sizes are held against the limits first, then the ids that records name are looked up in the
 * lists they point to. The first problem found ends the work, so a house with several faults
 * reports one of them. An empty string means "nothing wrong" at each level, from the id helper up
 * to the public entry.
 */
#include "house/HouseRecordCheck.h"

#include <cstdint>
#include <vector>

#include "house/Arch.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"

namespace Quorvanta::House {

namespace {

std::string Count(std::size_t count, const char* what, std::size_t limit) {
  return "the house holds " + std::to_string(count) + " " + what + ", more than the limit of " +
         std::to_string(limit);
}

// "<record> names <kind> <id>, which the house does not hold" for the first id of `ids`
// that `list` lacks.
template <class D>
std::string Missing(const std::string& record, const std::vector<int32_t>& ids, const D& list,
                    const char* kind) {
  for (int32_t id : ids) {
    if (!list.ContainsKey(id))
      return record + " names " + kind + " " + std::to_string(id) +
             ", which the house does not hold";
  }
  return {};
}

// A count equal to its limit passes: with `maxCorners` at 100, 100 corners are accepted and 101
// are refused.
std::string Counts(const HouseModel::serializationHolder& h, const HouseLimits& limits) {
  if (h.cornerList.Count() > limits.maxCorners)
    return Count(h.cornerList.Count(), "corners", limits.maxCorners);
  if (h.surfaceList.Count() > limits.maxWalls)
    return Count(h.surfaceList.Count(), "walls", limits.maxWalls);
  if (h.stairs.size() > limits.maxStairs)
    return Count(h.stairs.size(), "staircases", limits.maxStairs);
  for (const auto& [id, wall] : h.surfaceList) {
    for (const auto& arch : wall->myArches) {
      if (arch->SegmentCount > limits.maxArchSegments)
        return "an arch of wall " + std::to_string(id) + " has " +
               std::to_string(arch->SegmentCount) + " segments, more than the limit of " +
               std::to_string(limits.maxArchSegments);
    }
  }
  return {};
}

std::string References(const HouseModel::serializationHolder& h) {
  std::string found;
  // Keeps the first reason and returns true once there is one. Joined with `||`, a hit on the left
  // keeps the lookup on the right from running.
  const auto check = [&found](std::string why) {
    if (found.empty()) found = std::move(why);
    return !found.empty();
  };
  for (const auto& [id, corner] : h.cornerList) {
    const std::string name = "corner " + std::to_string(id);
    if (check(Missing(name, corner->segmentConnectors, h.segmentList, "segment")) ||
        check(Missing(name, corner->BoundConnections, h.cornerList, "corner")))
      return found;
  }
  for (const auto& [id, segment] : h.segmentList) {
    const std::string name = "segment " + std::to_string(id);
    // The two ends go into a temporary list to suit the helper, so a missing start is reported
    // before a missing end.
    if (check(Missing(name, {segment->start, segment->end}, h.cornerList, "corner")) ||
        check(Missing(name, segment->surfaceConnectors, h.surfaceList, "wall")))
      return found;
  }
  for (const auto& [id, wall] : h.surfaceList) {
    const std::string name = "wall " + std::to_string(id);
    // Tested before the ids, so a wall with three edges is refused for its count even when one of
    // those ids is unknown too.
    if (wall->edges.size() != 4)
      return name + " has " + std::to_string(wall->edges.size()) + " edges, not four";
    // A wall's edges are segment ids, hence the lookup in `segmentList` although the message says
    // "edge".
    if (check(Missing(name, wall->edges, h.segmentList, "edge"))) return found;
  }
  for (const auto& [id, floor] : h.floorList) {
    if (check(Missing("floor " + std::to_string(id), floor->cornerIDs, h.cornerList, "corner")))
      return found;
  }
  for (const auto& cutout : h.customCuouts) {
    if (check(Missing("custom cutout " + std::to_string(cutout->UID), cutout->cornerIDs,
                      h.cornerList, "corner")))
      return found;
  }
  return {};
}

}  // namespace

std::string HouseRecordCheck::Refusal(const HouseModel::serializationHolder& house,
                                      const HouseLimits& limits) {
  // Limits go first, so that an oversized house is turned away before its ids are looked up one by
  // one.
  if (std::string why = Counts(house, limits); !why.empty()) return why;
  return References(house);
}

}  // namespace Quorvanta::House
