// The wall-placing and floor-laying states, driven as the host drives them.
#include <gtest/gtest.h>

#include "house/Floor.h"
#include "house/builder/EditorHouseController.h"
#include "house/builder/LayFloorsState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

// Drives the wall-placing and floor-laying states with clicks and checks the walls, edges and
// floors that end up in the house. The proxy enters edit mode in SetUp, which already puts it in
// the wall-placing state, so the wall tests can click at once. A state remembers the edge it is
// drawing from, so the result of a click depends on the clicks before it. Tests that need a clean
// start hand the proxy a new state.
class EditingStatesTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    auto upper = std::make_shared<House::Level>();
    upper->name = "L2";
    // The wall tops expected at y = 2.5 in the tests below match this height.
    upper->heightOffGround = 2.5f;
    house->LevelList.Add("L2", upper);
    Prepare();
    proxy = object->AddComponent<House::ModHsEditProxy>();
    proxy->defaultWallThickness = 0.2f;
    proxy->EnterEditMode();
  }

  // A hover straight down onto the point, then a click there.
  void Click(Vector3 p, int button = 0, bool shift = false) {
    const engine::Ray down(p + Vector3(0, 10, 0), {0, -1, 0});
    proxy->shiftHeld = shift;
    proxy->HoverMouseOver(down);
    proxy->buttonDown(button, down);
    proxy->buttonUp(button, down);
  }

  House::ModHsEditProxy* proxy = nullptr;
};

TEST_F(EditingStatesTest, TheBuilderStartsInTheWallPlacingState) {
  EXPECT_NE(dynamic_cast<House::ModPlaceWallState*>(proxy->getCurrentState()), nullptr);
  // L2 exists in the house as well, but only L1 can be worked on at the start.
  EXPECT_EQ(proxy->interactableLevels, std::vector<std::string>{"L1"});
}

// The first click stands an edge and the second completes a wall from it. In the wall's corner
// list, 0 and 1 are the bottom corners at the start and end, and 3 is the top corner at the end.
TEST_F(EditingStatesTest, TwoClicksMakeAWallAndShiftContinuesIt) {
  Click({0, 0, 0});
  Click({4, 0, 0});
  ASSERT_EQ(house->surfaceList.Count(), 1u);
  const auto& wall = *house->surfaceList.begin()->second;
  ASSERT_EQ(wall.edges.size(), 4u);
  // The list holds pointers, so this reference still means the first wall after more walls are
  // added.
  auto& first = const_cast<House::Surface&>(wall);
  EXPECT_EQ(first.getCorners()[0]->position, Vector3(0, 0, 0));
  EXPECT_EQ(first.getCorners()[3]->position, Vector3(4, 2.5f, 0));
  // The new edge's corners move together.
  first.getCorners()[1]->setLocalPosition({4, 0, 1});
  EXPECT_EQ(first.getCorners()[3]->position, Vector3(4, 2.5f, 1));
  // Moved back because a later click at (4, 0, 0) has to land on this edge again.
  first.getCorners()[1]->setLocalPosition({4, 0, 0});

  // A third click without shift stands a new, unconnected edge.
  Click({10, 0, 0});
  EXPECT_EQ(house->surfaceList.Count(), 1u);
  // With shift the next wall continues from that edge.
  Click({10, 0, 4}, 0, true);
  ASSERT_EQ(house->surfaceList.Count(), 2u);
  auto second = std::next(house->surfaceList.begin())->second;
  EXPECT_EQ(second->getCorners()[0]->position, Vector3(10, 0, 0));
  // Shift from the end of the first wall shares its edge.
  auto state = std::make_unique<House::ModPlaceWallState>();
  proxy->changeState(std::move(state));
  // Neither click holds shift. The new state has no edge to continue from, and the first click
  // lands on the existing edge at (4, 0, 0) and takes it as its start.
  Click({4, 0, 0});
  Click({4, 0, 4});
  ASSERT_EQ(house->surfaceList.Count(), 3u);
  auto third = std::next(house->surfaceList.begin(), 2)->second;
  // Edges are compared by id, so this must be the same segment and not a second one standing in
  // the same place.
  EXPECT_EQ(third->edges[0], first.edges[3]);
}

// With no edge to continue from, the shift-click only stands an upright edge: one segment and no
// wall. The next click builds the wall from it.
TEST_F(EditingStatesTest, ShiftBeforeAnyEdgeStartsANewChain) {
  Click({0, 0, 0}, 0, true);
  EXPECT_EQ(house->surfaceList.Count(), 0u);
  EXPECT_EQ(house->segmentList.Count(), 1u);
  Click({3, 0, 0});
  EXPECT_EQ(house->surfaceList.Count(), 1u);
}

// With only X and Z open to editing, the y of 1 in the second point is dropped and the start's
// height 0 is used, giving (4, 0, 0). The points go straight to placePoint, so no ray or plane
// decides their height.
TEST_F(EditingStatesTest, TheXZLockKeepsTheLastStartsHeight) {
  proxy->AddEditAxis(House::AxisType::X);
  proxy->AddEditAxis(House::AxisType::Z);
  auto* state = dynamic_cast<House::ModPlaceWallState*>(proxy->getCurrentState());
  state->placePoint({0, 0, 0});
  state->placePoint({4, 1, 0});
  ASSERT_EQ(house->surfaceList.Count(), 1u);
  EXPECT_EQ(house->surfaceList.begin()->second->getCorners()[1]->position, Vector3(4, 0, 0));
}

TEST_F(EditingStatesTest, ASecondaryClickOrSpaceAbandonsTheWall) {
  struct Case {
    const char* name;
    bool space;  // Space, else a secondary click
    float x;     // where the case draws, apart from the others
  };
  // Both cases draw in the same house, so the second is shifted by 20 to keep its clicks off the
  // first case's edges.
  for (const Case c : {Case{"secondary click", false, 0.0f}, Case{"space", true, 20.0f}}) {
    SCOPED_TRACE(c.name);
    proxy->changeState(std::make_unique<House::ModPlaceWallState>());
    // Counted anew for each case, since the house keeps the wall built by the case before.
    const size_t walls = house->surfaceList.Count();
    Click({c.x, 0, 0});
    if (c.space)
      proxy->space();
    else
      Click({c.x + 2, 0, 0}, 1);
    Click({c.x + 4, 0, 0});
    EXPECT_EQ(house->surfaceList.Count(), walls) << "the started wall is gone";
    // The next click continues from where drawing began again, not from the abandoned start.
    Click({c.x + 4, 0, 4});
    ASSERT_EQ(house->surfaceList.Count(), walls + 1);
    bool found = false;
    // Looks the wall up by its bottom corners, so the check does not depend on where the new wall
    // sits in the list. In the first case it must run from (4, 0, 0) to (4, 0, 4).
    for (const auto& [id, wall] : house->surfaceList) {
      const auto corners = wall->getCorners();
      found = found || (corners[0]->position == Vector3(c.x + 4, 0, 0) &&
                        corners[1]->position == Vector3(c.x + 4, 0, 4));
    }
    EXPECT_TRUE(found) << "the new wall runs from the click after the abandon";
  }
}

TEST_F(EditingStatesTest, ThreeFloorPointsAndSpaceMakeAFloorInClickOrder) {
  proxy->changeState(std::make_unique<House::LayFloorsState>());
  Click({0, 0, 0});
  Click({0, 0, 3});
  // Two points are too few for a floor, so this space makes nothing. It also keeps the points,
  // because a single further click is enough for the next space to succeed.
  proxy->space();
  EXPECT_EQ(house->floorList.Count(), 0u);
  Click({3, 0, 3});
  proxy->space();
  ASSERT_EQ(house->floorList.Count(), 1u);
  const auto& floor = *house->floorList.begin()->second;
  ASSERT_EQ(floor.cornerIDs.size(), 3u);
  EXPECT_EQ(house->cornerList.at(floor.cornerIDs[1])->position, Vector3(0, 0, 3));
  EXPECT_EQ(house->cornerList.at(floor.cornerIDs[2])->position, Vector3(3, 0, 3));
  EXPECT_EQ(floor.levelName, "L1");
  EXPECT_FLOAT_EQ(floor.displayColor.a, 1.0f);
  EXPECT_TRUE(proxy->undoStack.empty());
}

// The ray runs along x at y = 0, inside the plane itself, so there is no single crossing point to
// hover over. The earlier click at (1, 0, 1) gives a known value to keep.
TEST_F(EditingStatesTest, ARayAlongThePlaneLeavesTheHoverPoint) {
  auto* state = dynamic_cast<House::ModPlaceWallState*>(proxy->getCurrentState());
  Click({1, 0, 1});
  const Vector3 before = state->currentHoverOver;
  proxy->HoverMouseOver({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(state->currentHoverOver, before);
}

}  // namespace
}  // namespace Quorvanta::Tests
