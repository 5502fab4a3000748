// The model's editing operations: ids, adding and deleting records, splitting and merging.
#include <gtest/gtest.h>

#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseJsonReader.h"
#include "house/Railing.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

class HouseEditingTest : public HouseTest {};

// The points lie 0.005 apart. With the last argument true the existing corner is returned, even
// when asked for on another level: it keeps its own level and no id is used up. With false a new
// corner is made at nearly the same place.
TEST_F(HouseEditingTest, CornersSnapToNeighboursWithinOneCentimetre) {
  Prepare();
  auto first = house->AddCorner({1, 0, 0}, "L1", false);
  const int32_t counter = house->UID;
  EXPECT_EQ(house->AddCorner({1.005f, 0, 0}, "L2", true), first);
  EXPECT_EQ(house->UID, counter);
  EXPECT_EQ(first->LevelName, "L1");
  auto second = house->AddCorner({1.005f, 0, 0}, "L1", false);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->UID, counter + 1);
}

// A segment is identified by its direction as well as its ends: asking again for a to b gives the
// same record, while b to a makes another. Corner a therefore lists two segments, and the repeated
// request added none.
TEST_F(HouseEditingTest, SegmentsAndWallsKeepTheirIds) {
  Prepare();
  auto a = house->AddCorner({0, 0, 0}, "L1", false);
  auto b = house->AddCorner({1, 0, 0}, "L1", false);
  auto ab = house->AddSegment(*a, *b, "L1");
  EXPECT_EQ(house->AddSegment(*a, *b, "L1"), ab);
  EXPECT_NE(house->AddSegment(*b, *a, "L1"), ab);
  EXPECT_EQ(a->segmentConnectors.size(), 2u);
  auto wall = Wall(Corner({0, 0, 5}), Corner({4, 0, 5}), 2);
  // Taking the wall out and adding it back shows that a surface which already has an id keeps it,
  // without moving the counter.
  house->surfaceList.Remove(wall->UID);
  const int32_t counter = house->UID;
  EXPECT_TRUE(house->AddSurface(wall));
  EXPECT_EQ(house->UID, counter);
  // A second wall under a taken id is refused and logged; the model keeps the first.
  auto impostor = std::make_shared<House::Surface>(*wall);
  // The copy carries the same UID but is another object, so this is a clash and not a repeated
  // add.
  EXPECT_FALSE(house->AddSurface(impostor));
  EXPECT_EQ(house->surfaceList.at(wall->UID), wall);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "already taken"), 1u);
}

TEST_F(HouseEditingTest, TakenLevelNamesAndUnknownCornersAreErrorsNotCrashes) {
  auto level = std::make_shared<House::Level>();
  level->name = "L1";
  EXPECT_FALSE(house->addLevel(level));
  EXPECT_FALSE(house->SetCornerPosition(999, {1, 1, 1}));
  // One error comes from the taken level name and one from the unknown corner; both calls also
  // report failure by returning false.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  auto c = Corner({0, 0, 0});
  auto bound = Corner({1, 0, 0});
  c->addBoundCorner(*bound);
  Prepare();
  EXPECT_TRUE(house->SetCornerPosition(c->UID, {2, 0, 0}));
  EXPECT_EQ(c->position, Vector3(2, 0, 0));
  // SetCornerPosition moves only the corner it is given, even though `bound` is tied to it. In the
  // split test below, setLocalPosition does take the bound end along.
  EXPECT_EQ(bound->position, Vector3(1, 0, 0));
}

// The upper wall stands on the top corners of the lower one, so the fixture gives both the same
// segment: the lower wall's top edge is the upper wall's bottom edge. Splitting one wall must
// split the other too, or the shared edge would no longer fit both.
TEST_F(HouseEditingTest, SplittingAStackOfTwoWalls) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto lower = Wall(a, b, 2);
  auto upper = Wall(tops[a->UID], tops[b->UID], 2);
  Prepare();
  auto unused = Seg(*Corner({9, 0, 9}), *Corner({9, 0, 10}), "L1");
  // A segment that carries no wall has nothing to split: the result is null and the two walls stay
  // as they were.
  EXPECT_EQ(house->SplitSurface(*unused, {9, 0, 9.5f}), nullptr);
  ASSERT_EQ(house->surfaceList.Count(), 2u);

  // Edge 1 is the bottom edge. The cut at x = 1 gives back the new upright line from (1, 0, 0) to
  // (1, 2, 0), and the two walls become four.
  auto line = house->SplitSurface(*lower->Edge(1), {1, 0, 0});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(house->surfaceList.Count(), 4u);
  EXPECT_EQ(line->getStartCorner()->position, Vector3(1, 0, 0));
  EXPECT_EQ(line->getEndCorner()->position, Vector3(1, 2, 0));
  // The split line is bound: its ends move together.
  line->getStartCorner()->setLocalPosition({1.5f, 0, 0});
  EXPECT_EQ(line->getEndCorner()->position, Vector3(1.5f, 2, 0));
  // The existing wall keeps the part on the left, so the new line takes its right-hand slot, 3.
  EXPECT_EQ(lower->edges[3], line->UID);
  // The upper wall was split at the same place, on the shared top corner.
  EXPECT_EQ(upper->Edge(0)->getStartCorner(), lower->Edge(0)->getEndCorner());
  EXPECT_EQ(upper->getCorners()[1], line->getEndCorner());
}

// The right edge of the first wall, at x = 4, and the left edge of the second, at x = 4.2, meet
// halfway at 4.1. The first segment passed in survives and takes the place of the other in the
// second wall.
TEST_F(HouseEditingTest, MergingTwoEdgesAndUnmergingThem) {
  auto first = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  auto second = Wall(Corner({4.2f, 0, 0}), Corner({8, 0, 0}), 2);
  Prepare();
  const auto a = first->Edge(3);
  const auto b = second->Edge(0);
  house->MergeSegments(a, b, 0.5f);
  EXPECT_EQ(second->edges[0], a->UID);
  EXPECT_FALSE(house->segmentList.ContainsKey(b->UID));
  EXPECT_NEAR(a->getStartCorner()->position.x, 4.1f, 1e-5f);
  EXPECT_EQ(a->surfaceConnectors.size(), 2u);

  house->UnmergeSegment(a);
  // Unmerging does not leave the merged segment with either wall: both get a new one and the old
  // id disappears.
  EXPECT_NE(first->edges[3], second->edges[0]);
  EXPECT_FALSE(house->segmentList.ContainsKey(a->UID));
  for (const auto& wall : {first, second}) {
    for (int32_t id : wall->edges)
      EXPECT_TRUE(house->segmentList.ContainsKey(id)) << id;
  }
}

TEST_F(HouseEditingTest, MergingTwoFloorLevelEdgesOfParallelWalls) {
  // Two walls side by side: their bottom edges are horizontal and lie on the level.
  auto front = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  auto back = Wall(Corner({0, 0, 0.2f}), Corner({4, 0, 0.2f}), 2);
  Prepare();
  const auto a = front->getBottomSegment();
  const auto b = back->getBottomSegment();
  // The edges at z = 0 and z = 0.2 meet at z = 0.1. Since corners are merged along with the
  // segments, the loops below check that no wall still refers to an id that was removed.
  house->MergeSegments(a, b, 0.5f);
  EXPECT_EQ(back->edges[1], a->UID);
  EXPECT_FALSE(house->segmentList.ContainsKey(b->UID));
  EXPECT_NEAR(a->getStartCorner()->position.z, 0.1f, 1e-5f);
  EXPECT_NEAR(a->getEndCorner()->position.z, 0.1f, 1e-5f);
  for (const auto& wall : {front, back}) {
    for (int32_t id : wall->edges)
      EXPECT_TRUE(house->segmentList.ContainsKey(id)) << id;
    for (const auto& corner : wall->getCorners())
      EXPECT_TRUE(house->cornerList.ContainsKey(corner->UID)) << corner->UID;
  }
  EXPECT_TRUE(House::HouseJsonReader::Write(*house).has_value());

  // Unmerging gives each wall a bottom edge of its own again.
  house->UnmergeSegment(a);
  EXPECT_NE(front->edges[1], back->edges[1]);
  for (const auto& wall : {front, back}) {
    for (int32_t id : wall->edges)
      EXPECT_TRUE(house->segmentList.ContainsKey(id)) << id;
  }
  EXPECT_TRUE(House::HouseJsonReader::Write(*house).has_value());
}

TEST_F(HouseEditingTest, DeletingAWallGivenAsAnEntryOfItsSegmentsList) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Prepare();
  const auto bottom = wall->getBottomSegment();
  // Without this the test's own pointer would keep the wall alive through the whole deletion.
  // `bottom` is kept on purpose, so that its UID can be read after the segment has left the model.
  wall.reset();
  // The segment's own list holds the last reference the caller passes.
  house->DeleteSurface(bottom->getSurfaceConnections().front());
  EXPECT_EQ(house->surfaceList.Count(), 0u);
  EXPECT_FALSE(house->segmentList.ContainsKey(bottom->UID));
}

// The walls meet at b, so the right edge of the first is the left edge of the second. Deleting the
// first wall removes only what nothing else uses: corner a goes, b and the shared edge stay. The
// second half checks the same rule for a corner used by two floors.
TEST_F(HouseEditingTest, DeletingKeepsWhatOthersStillUse) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto c = Corner({4, 0, 4});
  auto first = Wall(a, b, 2);
  auto second = Wall(b, c, 2);
  Prepare();
  const auto shared = first->Edge(3);
  house->DeleteSurface(first);
  EXPECT_TRUE(house->segmentList.ContainsKey(shared->UID));
  EXPECT_TRUE(house->cornerList.ContainsKey(b->UID));
  EXPECT_FALSE(house->cornerList.ContainsKey(a->UID));

  auto floorCorner = Corner({10, 0, 0});
  const auto floor = [&](std::vector<int32_t> ids) {
    auto f = std::make_shared<House::Floor>();
    f->cornerIDs = std::move(ids);
    house->AddFloor(f);
    return f;
  };
  auto one = floor({floorCorner->UID, Corner({11, 0, 0})->UID});
  floor({floorCorner->UID});
  house->DeleteFloor(one);
  EXPECT_TRUE(house->cornerList.ContainsKey(floorCorner->UID));
  EXPECT_EQ(house->floorList.Count(), 1u);
}

// The separated wall gets copies of its edge and corners at the same positions, while the
// neighbour keeps the old ones. Corner a was used by this wall alone, so its old record is
// removed.
TEST_F(HouseEditingTest, ASeparatedWallLeavesItsNeighbourItsEdge) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto first = Wall(a, b, 2);
  auto second = Wall(b, Corner({4, 0, 4}), 2);
  Prepare();
  const int32_t shared = first->edges[3];
  first->Separate();
  EXPECT_NE(first->edges[3], shared);
  EXPECT_EQ(second->edges[0], shared);
  EXPECT_TRUE(house->segmentList.ContainsKey(shared));
  EXPECT_EQ(first->getCorners()[1]->position, Vector3(4, 0, 0));
  EXPECT_NE(first->getCorners()[1], b);
  EXPECT_FALSE(house->cornerList.ContainsKey(a->UID));
}

TEST_F(HouseEditingTest, APropertyIsMadeWhenThereIsNone) {
  house->propertyList.Clear();
  const int32_t counter = house->UID;
  // This getter changes the model: on an empty list it adds a default property and takes an id for
  // it.
  auto& properties = house->getPropertyList();
  ASSERT_EQ(properties.Count(), 1u);
  EXPECT_EQ(house->UID, counter + 1);
  EXPECT_EQ(properties.begin()->second->TopMaterial, std::optional<std::string>("BaseMaterial"));
}

TEST_F(HouseEditingTest, ClearingKeepsTheLevelsAndTheCounter) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  house->houseJson = "{}";
  auto railing = std::make_shared<House::Railing>();
  railing->parent = engine::SceneObject::Create("Railing");
  house->railings.push_back(railing);
  const int32_t counter = house->UID;
  house->clearEverything();
  // The test holds its own pointer to the railing, so it can still see that the scene object is
  // gone after the list was emptied.
  EXPECT_FALSE(railing->parent);
  EXPECT_TRUE(house->railings.empty());
  EXPECT_EQ(house->cornerList.Count(), 0u);
  EXPECT_EQ(house->surfaceList.Count(), 0u);
  EXPECT_TRUE(house->houseJson.empty());
  EXPECT_EQ(house->LevelList.Count(), 1u);
  // Ids of cleared records are not handed out again; counting goes on from where it stood.
  EXPECT_EQ(house->getNextID(), counter + 1);
}

}  // namespace
}  // namespace Quorvanta::Tests
