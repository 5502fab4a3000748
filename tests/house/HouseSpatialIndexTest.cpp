// The builder's lookups through the spatial index answer exactly as a scan of the lists
// did: each edit sequence below ends in the same house JSON and the same snapping answers
// at every probe point as the scanning builder gave (the digests were taken from it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "house/Corner.h"
#include "house/HouseModel.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/builder/AuthoringHost.h"
#include "house/builder/ModHsEditProxy.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Tests {
namespace {

using Json = House::AuthoringHost::Json;
using engine::Vector3;

// Expects an array of at least three numbers in the order x, y, z. Values are narrowed to float,
// which is one reason the finders below compare with a tolerance.
Vector3 At(const Json& p) {
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The first segment in table order on `level` whose middle lies within 0.05 of `p`.
std::shared_ptr<House::Segment> SegmentAt(House::HouseModel& house, const Vector3& p,
                                          const std::string& level) {
  for (const auto& [id, segment] : house.segmentList) {
    // The level has to match exactly. Wall edges that stand between levels have an empty level
    // name, so they are found only by asking for that.
    if (segment->LevelName != level) continue;
    const Vector3 middle =
        (segment->getStartCorner()->position + segment->getEndCorner()->position) * 0.5f;
    if (Vector3::Distance(middle, p) < 0.05f) return segment;
  }
  // Null means no match, and Play turns it into an error, so a sequence whose geometry has shifted
  // fails by name instead of editing the wrong segment.
  return nullptr;
}

// Looks at corners of all levels. Where several stand within 0.05 of the point, the first in table
// order is taken, so that order is part of what a sequence depends on.
std::shared_ptr<House::Corner> CornerAt(House::HouseModel& house, const Vector3& p) {
  for (const auto& [id, corner] : house.cornerList) {
    if (Vector3::Distance(corner->position, p) < 0.05f) return corner;
  }
  return nullptr;
}

// Running hash over the answers in the order they arrive. Changing the constants, the text format
// or the order of the Add calls invalidates each recorded digest, even if the builder behaves the
// same.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void Add(const std::string& text) {
    // Reading bytes as unsigned keeps the result independent of whether plain char is signed on
    // the platform.
    for (unsigned char c : text) {
      value ^= c;
      // Unsigned multiplication wraps modulo 2 to the 64, so overflow here is well defined.
      value *= 1099511628211ull;
    }
  }
  void Add(const Vector3& p) {
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different floats apart, so even a
    // last-bit difference in a snapped position changes the digest. The separators stop
    // neighbouring numbers from running together.
    out.precision(9);
    out << p.x << ',' << p.y << ',' << p.z << ';';
    Add(out.str());
  }
};

// Every snapping answer the builder gives on a grid of probe points around the house.
void Probe(House::AuthoringHost& host, Digest& digest) {
  // The grid has 49 values per axis, from -1.1 to about 9.94, so 2401 points on each level. It
  // starts outside the rooms built at the origin, which also covers answers where little or
  // nothing is in reach.
  House::ModHsEditProxy& proxy = host.proxy();
  for (const std::string level : {"Level 1", "Level 2"}) {
    for (float x = -1.1f; x < 10.0f; x += 0.23f) {
      for (float z = -1.1f; z < 10.0f; z += 0.23f) {
        // Each level is probed at its own floor height.
        const float y = level == "Level 1" ? 0.0f : 2.4f;
        const Vector3 p(x, y, z);
        // Declared inside the loop so that a result from the previous point cannot leak into a
        // point where nothing is found.
        std::shared_ptr<House::Corner> corner;
        std::shared_ptr<House::Segment> segment;
        digest.Add(proxy.snapPoint(p, level, &corner, &segment));
        // Ids are hashed, with -1 for none, so picking a different record at the same position is
        // noticed too. It also ties the digest to the order in which the builder hands out ids.
        digest.Add(std::to_string(corner ? corner->UID : -1) + "/" +
                   std::to_string(segment ? segment->UID : -1));
        digest.Add(proxy.SnapToPointGrid(p, level, false));
        const auto exact = host.house().getCornerByPosition(p);
        digest.Add(std::to_string(exact ? exact->UID : -1));
      }
    }
    // Corners exactly where they stand, and just off them.
    for (const auto& [id, c] : host.house().cornerList) {
      // The offsets lie on the corner, 0.009 away and 0.02 away, on both sides of the 0.01 limit
      // that getCornerByPosition uses.
      for (const Vector3& off : {Vector3(0, 0, 0), Vector3(0.009f, 0, 0), Vector3(0, 0, -0.02f)}) {
        const auto found = host.house().getCornerByPosition(c->position + off);
        digest.Add(std::to_string(found ? found->UID : -1));
      }
    }
  }
}

// Runs a sequence: builder steps (as in a script) and model edits.
bool Play(House::AuthoringHost& host, const Json& ops, Digest& digest, std::string* error) {
  House::HouseModel& house = host.house();
  for (const Json& op : ops) {
    // The branch is chosen by the first key that matches, and steps has to come first: such an
    // operation may also carry a level member, which would otherwise be taken for the level reset
    // further down.
    if (op.contains("steps")) {
      if (!host.RunScript(Json{{"level", op.value("level", "Level 1")}, {"steps", op["steps"]}},
                          error))
        return false;
    } else if (op.contains("move")) {
      auto corner = CornerAt(house, At(op["move"]));
      if (!corner) return (*error = "no corner at " + op["move"].dump(), false);
      // Takes the bound corners along, whereas the set operation below goes through the house to
      // place the one corner alone.
      corner->setLocalPosition(At(op["to"]));
    } else if (op.contains("set")) {
      auto corner = CornerAt(house, At(op["set"]));
      if (!corner) return (*error = "no corner at " + op["set"].dump(), false);
      house.SetCornerPosition(corner->UID, At(op["to"]));
    } else if (op.contains("merge")) {
      // Wall edges stand between levels: their level name is empty.
      auto a = SegmentAt(house, At(op["merge"][0]), "");
      auto b = SegmentAt(house, At(op["merge"][1]), "");
      if (!a || !b) return (*error = "no segments to merge", false);
      // The fraction places the merged edge between the two. Merging x 3 and 3.6 at 0.25 gives
      // 3.15, which is where the later unmerge operation looks for it.
      house.MergeSegments(a, b, op.value("at", 0.5f));
    } else if (op.contains("unmerge")) {
      auto a = SegmentAt(house, At(op["unmerge"]), "");
      if (!a) return (*error = "no segment to unmerge", false);
      house.UnmergeSegment(a);
    } else if (op.contains("delete")) {
      auto a = SegmentAt(house, At(op["delete"]), "Level 1");
      // The wall is reached through its floor segment: the first surface connected to that segment
      // is the one deleted, so the point given must be the middle of the wall's base.
      if (!a || a->getSurfaceConnections().empty()) return (*error = "no wall to delete", false);
      // Holding a shared pointer of its own keeps the wall alive while DeleteSurface takes it out
      // of the lists.
      const std::shared_ptr<House::Surface> wall = a->getSurfaceConnections().front();
      house.DeleteSurface(wall);
    } else if (op.contains("reverse")) {
      auto a = SegmentAt(house, At(op["reverse"]), "Level 1");
      if (!a) return (*error = "no segment to reverse", false);
      a->reverseDirection();
    } else if (op.contains("level")) {
      // The point is the middle as it stands now. After one end has been raised to 0.8, the
      // segment has to be looked up at height 0.4.
      auto a = SegmentAt(house, At(op["level"]), "Level 1");
      if (!a) return (*error = "no segment to reset", false);
      a->ResetToLevelHeight();
    } else if (op.contains("probe")) {
      Probe(host, digest);
    } else {
      // A misspelt operation fails the case instead of being skipped, which would leave a digest
      // of some other sequence.
      return (*error = "unknown op " + op.dump(), false);
    }
  }
  return true;
}

// Six clicks trace a square of side s from its lowest corner. The fifth returns to the start and
// so closes the outline.
Json Room(float x, float z, float s) {
  return Json::array({Json{{"click", {x, 0, z}}}, Json{{"click", {x + s, 0, z}}, {"shift", true}},
                      Json{{"click", {x + s, 0, z + s}}, {"shift", true}},
                      Json{{"click", {x, 0, z + s}}, {"shift", true}},
                      Json{{"click", {x, 0, z}}, {"shift", true}},
                      Json{{"click", {x, 0, z}}, {"button", 1}}});
}

Json Steps(std::initializer_list<Json> parts) {
  Json steps = Json::array({Json{{"state", "ModPlaceWallState"}}});
  for (const Json& part : parts) {
    // Flattens the parts into one script, so all rooms are placed in a single run after one change
    // of state.
    for (const Json& step : part)
      steps.push_back(step);
  }
  return Json{{"steps", steps}};
}

Json Grid(int n, float s) {
  Json steps = Json::array({Json{{"state", "ModPlaceWallState"}}});
  // Goes row by row, the remainder giving the column and the quotient the row. With n 3, room 4
  // starts at one side length in both x and z. Neighbouring rooms repeat the same corner points,
  // which exercises snapping to existing corners and walls.
  for (int i = 0; i < n * n; ++i) {
    for (const Json& step : Room(static_cast<float>(i % n) * s, static_cast<float>(i / n) * s, s))
      steps.push_back(step);
  }
  return Json{{"steps", steps}};
}

struct Case {
  std::string name;
  Json ops;
  uint64_t digest;
};

std::vector<Case> Cases() {
  // Only the key matters, since Play never reads the value.
  const Json probe = {{"probe", true}};
  const Json split =
      Json::array({Json{{"click", {1.4, 0, 0.05}}}, Json{{"click", {1.4, 0, 2.2}}, {"shift", true}},
                   Json{{"click", {3, 0, 1.5}}, {"shift", true}}});
  const Json far = Json::array({Json{{"click", {8, 0, 8}}}, Json{{"click", {9, 0, 8}}}});
  // Each sequence ends in a probe, and several also probe between edits, so an index left stale by
  // a move, merge or deletion shows before later building hides it. Placing a room at a moved
  // corner then tests that new walls snap to the new position.
  return {
      {"OneRoom", Json::array({Steps({Room(0, 0, 3)}), probe}), 0xc35915bb9fd2065full},
      {"GridOfSharedCorners", Json::array({Grid(3, 2.5f), probe}), 0x1aa3dc16eb08b009ull},
      // Walls shorter than the snapping reach and corners closer than it.
      {"ADenseGrid", Json::array({Grid(7, 0.45f), probe}), 0x9838cc9cd6fe9fb0ull},
      {"WallsSplitByAClickOnTheirSegment", Json::array({Steps({Room(0, 0, 3), split}), probe}),
       0x92e700438c56b923ull},
      {"ACornerMovedFarThenSnappedTo",
       Json::array({Steps({Room(0, 0, 3)}), Json{{"move", {3, 0, 3}}, {"to", {7.3, 0, 6.1}}}, probe,
                    Steps({Room(7.3f, 6.1f, 1.5f)}), probe}),
       0xd9941f7b3e7aae64ull},
      {"ACornerSetWithoutItsBoundCorners",
       Json::array({Steps({Room(0, 0, 3)}), Json{{"set", {0, 0, 3}}, {"to", {-0.7, 0, 5.2}}}, probe,
                    Steps({Room(-0.7f, 5.2f, 2)}), probe}),
       0x7f5b760265a1b151ull},
      {"TwoWallsMergedThenUnmerged",
       Json::array({Steps({Room(0, 0, 3), Room(3.6f, 0, 3)}), probe,
                    Json{{"merge", {{3, 1.2, 3}, {3.6, 1.2, 3}}}, {"at", 0.25}}, probe,
                    Steps({far}), Json{{"unmerge", {3.15, 1.2, 3}}}, probe}),
       0x76204c7f0ad0ab15ull},
      {"AWallDeletedAndPlacedAgain",
       Json::array({Steps({Room(0, 0, 3), Room(3, 0, 3)}), Json{{"delete", {3, 0, 1.5}}}, probe,
                    Steps({Room(3, 0, 3)}), probe}),
       0x8d27e5fcb73052d5ull},
      {"ASegmentReversedAndResetToItsLevel",
       Json::array({Steps({Room(0, 0, 3)}), Json{{"reverse", {1.5, 0, 0}}},
                    Json{{"move", {0, 0, 3}}, {"to", {0, 0.8, 3}}}, Json{{"level", {0, 0.4, 1.5}}},
                    probe, Steps({Room(0, 0, 3)}), probe}),
       0xb8e3a86acc6e45b1ull},
  };
}

class HouseSpatialIndexTest : public engine::testing::EngineTest,
                              public ::testing::WithParamInterface<Case> {};

// The digest covers the probe answers first and the finished house text last, so it catches wrong
// answers as well as wrong records.
TEST_P(HouseSpatialIndexTest, AnswersAsTheScanDid) {
  const Case& c = GetParam();
  // A new host for each case restarts from the same state, which the hashed ids rely on.
  House::AuthoringHost host;
  std::string error;
  ASSERT_TRUE(host.Open("", &error)) << error;
  Digest digest;
  ASSERT_TRUE(Play(host, c.ops, digest, &error)) << error;
  const auto text = host.WriteHouseJson(&error);
  ASSERT_TRUE(text) << error;
  digest.Add(*text);
  // Setting the variable prints the computed digest in the form used in the table, for taking new
  // values after an intended change in behaviour.
  if (std::getenv("QV_PRINT_DIGESTS") != nullptr)
    std::cout << c.name << " 0x" << std::hex << digest.value << std::dec << "\n";
  EXPECT_EQ(digest.value, c.digest) << std::hex << "0x" << digest.value;
}

INSTANTIATE_TEST_SUITE_P(EditSequences, HouseSpatialIndexTest, ::testing::ValuesIn(Cases()),
                         qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Tests
