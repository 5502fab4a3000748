// The topology records: their look-ups, caches and geometric answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "house/Arch.h"
#include "house/WallItem.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

class HouseRecordsTest : public HouseTest {};

// getHighestCorner reads the current heights on each call, so the loop can alter the positions
// directly. At equal heights the end corner wins.
TEST_F(HouseRecordsTest, OtherSideAndHighestCorner) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({0, 2, 0});
  auto stranger = Corner({5, 5, 5});
  auto s = Seg(*a, *b, "");
  Prepare();
  EXPECT_EQ(s->getOtherSide(*a), b);
  EXPECT_EQ(s->getOtherSide(*b), a);
  // A corner that is neither end gets the start corner.
  EXPECT_EQ(s->getOtherSide(*stranger), a);

  struct Case {
    float startY;
    float endY;
    bool startWins;
  };
  for (const Case& c : {Case{3, 1, true}, Case{1, 3, false}, Case{2, 2, false}}) {
    a->position.y = c.startY;
    b->position.y = c.endY;
    EXPECT_EQ(s->getHighestCorner(), c.startWins ? a : b) << c.startY << " " << c.endY;
  }
}

// The corner's own shift, here (0, 1, 0), is added to each corner reachable through the bindings.
// A second visit would put b or c at height 2, and following the cycle blindly would not end.
TEST_F(HouseRecordsTest, BoundCornersMoveTogetherEachOnce) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({1, 0, 0});
  auto c = Corner({2, 0, 0});
  // a and b bound to each other, b to c as well: a cycle the move must not run around.
  a->addBoundCorner(*b);
  b->addBoundCorner(*a);
  b->addBoundCorner(*c);
  c->addBoundCorner(*a);
  Prepare();
  const auto moved = a->setLocalPosition({0, 1, 0});
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(a->position, Vector3(0, 1, 0));
  EXPECT_EQ(b->position, Vector3(1, 1, 0));
  EXPECT_EQ(c->position, Vector3(2, 1, 0));
}

// getEdges keeps its resolved segments in tempEdges. When only three are left there, it resolves
// the ids in edges again instead of returning the short list.
TEST_F(HouseRecordsTest, AThreeSegmentEdgeCacheIsRebuilt) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Prepare();
  ASSERT_EQ(wall->getEdges().size(), 4u);
  wall->tempEdges.pop_back();
  EXPECT_EQ(wall->getEdges().size(), 4u);
  EXPECT_EQ(wall->getEdges()[3]->UID, wall->edges[3]);
}

// The order is bottom start, bottom end, then the corner above each, so it is not a walk around
// the outline. The normal agrees with the cross product of the bottom direction (4, 0, 0) and the
// upward direction (0, 2, 0), which points along +z.
TEST_F(HouseRecordsTest, CornersComeInWallOrderAndTheNormalFollowsThem) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto wall = Wall(a, b, 2);
  Prepare();
  const auto& corners = wall->getCorners();
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0], a);
  EXPECT_EQ(corners[1], b);
  EXPECT_EQ(corners[2]->position, Vector3(0, 2, 0));
  EXPECT_EQ(corners[3]->position, Vector3(4, 2, 0));
  EXPECT_EQ(wall->getNormal(), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(wall->getHeight(0.5f), 2.0f);
}

// A wall with three edges makes getCorners throw instead of returning a partial list, so code that
// may meet such walls has to be ready for the exception.
TEST_F(HouseRecordsTest, AWallWithoutFourEdgesHasNoCorners) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  wall->edges.pop_back();
  Prepare();
  EXPECT_THROW(wall->getCorners(), std::out_of_range);
}

TEST_F(HouseRecordsTest, MaterialNamesResolveToTheirRecordsOrTheDefault) {
  WebPlatform::S3Texture unnamed;
  house->textureList.push_back(unnamed);
  Prepare();
  house->toAdd.serializedMaterial.name = "Default";
  engine::Material* fallback = house->toAdd.instancedMaterial.get();
  // Without this check the cases that expect the fallback could pass by comparing null with null.
  ASSERT_NE(fallback, nullptr);
  struct Case {
    std::optional<std::string> name;
    engine::Material* expected;
  };
  // An unknown name and an absent one both end at the default material, so a lookup by either
  // still gives something to draw with.
  const Case cases[] = {
      {"Out", Mat("Out")},
      {"Nowhere", fallback},
      {std::nullopt, fallback},
      {"", house->textureList.back().instancedMaterial.get()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(property->getTexture(c.name), c.expected) << c.name.value_or("(absent)");
  }
}

// An id without a record does not fail: the first property in the list stands in for it.
TEST_F(HouseRecordsTest, AMissingPropertyIdFallsBackToTheFirstProperty) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  wall->myProperty = 999;
  Prepare();
  EXPECT_EQ(wall->getProperty(), property);
  auto other = std::make_shared<House::SurfaceProperty>(Next());
  house->propertyList.Add(other->UID, other);
  // The id changes after getProperty has already given an answer for the old one, which is the
  // situation resetProperty exists to handle.
  wall->myProperty = other->UID;
  // -1 keeps the id and resolves it again.
  wall->resetProperty(-1);
  EXPECT_EQ(wall->getProperty(), other);
}

// cutOutIndexs holds item ids, not positions in myWallItems. getCutOuts passes over 999, which has
// no item, and resetWallItems then rewrites the stored list without it.
TEST_F(HouseRecordsTest, WallItemsWithoutARecordAreSkippedAndDropped) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  auto item = std::make_shared<House::WallItem>();
  item->UID = Next();
  house->myWallItems.push_back(item);
  wall->cutOutIndexs = {item->UID, 999};
  Prepare();
  ASSERT_EQ(wall->getCutOuts().size(), 1u);
  EXPECT_EQ(wall->getCutOuts()[0], item);
  wall->resetWallItems();
  EXPECT_EQ(wall->cutOutIndexs, std::vector<int32_t>{item->UID});
}

// Two walls count as stacked when the top segment of one is the bottom segment of the other.
TEST_F(HouseRecordsTest, StackedWallsFindEachOther) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto lower = Wall(a, b, 2);
  // The upper wall stands on the lower one's top segment.
  auto upper = Wall(tops[a->UID], tops[b->UID], 2);
  Prepare();
  EXPECT_EQ(lower->getUpstairsNeightbor(), upper);
  EXPECT_EQ(upper->getDownstairsNeightbor(), lower);
  // The stack begins with the wall that was asked, followed by the one below it.
  const auto stack = upper->getVerticalNeightbors();
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0], upper);
  EXPECT_EQ(stack[1], lower);
}

// The default arch is 1 wide, 2 high and centred on the wall, so on a length of 4 it runs from 2 -
// 0.5 = 1.5 to 2.5. Eight segments give nine points, running from right to left with the top at
// index 4. The first point stands at height 0.01, slightly above the wall's bottom.
TEST_F(HouseRecordsTest, ArchOutlineFromTheWall) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 3);
  Prepare();
  auto arch = wall->newArch();
  EXPECT_EQ(arch->getBottomLeft(*wall), Vector3(1.5f, 0, 0));
  EXPECT_EQ(arch->getTopRight(*wall), Vector3(2.5f, 2, 0));
  const auto points = arch->getArchPoints(*wall);
  ASSERT_EQ(points.size(), 9u);
  EXPECT_NEAR(points.front().x, 2.5f, 1e-5f);
  EXPECT_NEAR(points.front().y, 0.01f, 1e-5f);
  EXPECT_NEAR(points[4].x, 2.0f, 1e-5f);
  EXPECT_NEAR(points[4].y, 2.0f, 1e-5f);
  EXPECT_NEAR(points.back().x, 1.5f, 1e-5f);
  // The duplicate is added to the same wall as well as returned, so no separate insertion is
  // needed.
  auto copy = wall->DuplicateArch(*arch);
  EXPECT_EQ(wall->myArches.size(), 2u);
  EXPECT_EQ(copy->SegmentCount, 8);
}

}  // namespace
}  // namespace Quorvanta::Tests
