// Closest points and the nearness searches of the builder.
#include <gtest/gtest.h>

#include "engine/math/Ray.h"
#include "house/HouseUtility.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
namespace Utility = House::HouseUtility;

// The searches depend on a limit, on level visibility and on the order of the records, so the
// points are chosen to sit on or near those borders.
class HouseQueriesTest : public HouseTest {};

// The point at x 3 lies at parameter 3 / 2 = 1.5 along a segment of length 2. The segment form
// clamps that to its end b, while the line form and inverseLerp do not clamp.
TEST_F(HouseQueriesTest, ProjectionsOntoSegmentAndLine) {
  const Vector3 a(0, 0, 0);
  const Vector3 b(2, 0, 0);
  EXPECT_EQ(Utility::ClosestPointOnSegement(a, b, {3, 1, 0}), b);
  EXPECT_EQ(Utility::ClosestPointOnSegement(a, b, {-1, 1, 0}), a);
  EXPECT_EQ(Utility::ClosestPointOnSegement(a, b, {1, 1, 0}), Vector3(1, 0, 0));
  EXPECT_EQ(Utility::ClosestPointOnLine(a, b, {3, 1, 0}), Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(Utility::inverseLerp(a, b, {3, 1, 0}), 1.5f);
  EXPECT_FLOAT_EQ(Utility::distanceToLine(a, b, {3, 1, 0}), 1.0f);
}

TEST_F(HouseQueriesTest, ClosestCornerKeepsTheFirstOfEqualsAndNeedsStrictlyLess) {
  auto first = Corner({1, 0, 0});
  auto second = Corner({-1, 0, 0});
  // Only 0.05 from the third probe point, where first is 0.1 away, so it would win if hidden
  // levels took part.
  auto hidden = Corner({0.9f, 0, 0.05f}, "Hidden");
  auto level = std::make_shared<House::Level>();
  level->name = "Hidden";
  level->displayGizmos = false;
  house->LevelList.Add("Hidden", level);
  Prepare();
  struct Case {
    Vector3 point;
    float threshold;
    std::shared_ptr<House::Corner> expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 5, first},     // equal distances: the first in order
      {{0, 0, 0}, 1, nullptr},   // exactly at the threshold: not found
      {{0.9f, 0, 0}, 1, first},  // hidden level never picked though nearest
      {{-0.5f, 0, 0}, 1, second},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(house->getClosestCorner(c.point, c.threshold, "L1"), c.expected)
        << c.point.x << " " << c.threshold;
  }
  // The level name is not used: any displayed level counts.
  EXPECT_EQ(house->getClosestCorner({1, 0, 0}, 1, "Elsewhere"), first);
  // By position, any level and strictly below 0.01.
  EXPECT_EQ(house->getCornerByPosition({0.9f, 0.005f, 0.05f}), hidden);
  EXPECT_EQ(house->getCornerByPosition({0.9f, 0.01f, 0.05f}), nullptr);
}

// The ray falls straight down at x 0.1, passing 0.1 from the near corner and 0.4 from the other,
// which is beyond the limit of 0.3.
TEST_F(HouseQueriesTest, RayFormSkipsHiddenCorners) {
  auto near = Corner({0, 0, 0});
  Corner({0.5f, 0, 0});
  Prepare();
  const engine::Ray down({0.1f, 5, 0}, {0, -1, 0});
  EXPECT_EQ(Utility::getClosestCorner(house->cornerList, down, 0.3f), near);
  house->LevelList.at("L1")->displayGizmos = false;
  EXPECT_EQ(Utility::getClosestCorner(house->cornerList, down, 0.3f), nullptr);
}

// An empty level name searches all levels. The point (4.5, 0, 2) is 0.5 from bc but more than 2
// from ab, so restricting the search to L1 finds nothing within 1.
TEST_F(HouseQueriesTest, ClosestSegmentAndSnapPoint) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto c = Corner({4, 0, 4});
  auto ab = Seg(*a, *b, "L1");
  auto bc = Seg(*b, *c, "L2");
  // A zero-length segment gives NaN distances and never wins.
  Seg(*a, *a, "L1");
  Prepare();
  EXPECT_EQ(house->getClosestSegment({2, 0, 0.5f}, 1, "L1"), ab);
  EXPECT_EQ(house->getClosestSegment({4.5f, 0, 2}, 1, "L1"), nullptr);
  EXPECT_EQ(house->getClosestSegment({4.5f, 0, 2}, 1, ""), bc);
  // The zero-length segment at the origin is just as near as ab here, but a comparison with NaN is
  // false, so ab is returned.
  EXPECT_EQ(house->getClosestSegment({0, 0, 0.2f}, 1, "L1"), ab);
  EXPECT_EQ(house->getClosestSnapPoint({2, 0, 0.5f}, "L1"), Vector3(2, 0, 0));
}

// With nothing to snap to, the caller gets its input back and needs no separate not-found check.
TEST_F(HouseQueriesTest, SnapPointWithoutSegmentsIsThePositionItself) {
  EXPECT_EQ(house->getClosestSnapPoint({1, 2, 3}, ""), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace Quorvanta::Tests
