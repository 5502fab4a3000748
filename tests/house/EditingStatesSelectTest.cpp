// The roof, stair, railing, move, cutout and floor-edit states, driven as the host drives
// them.
#include <gtest/gtest.h>

#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/Railing.h"
#include "house/Roof.h"
#include "house/StairCase.h"
#include "house/builder/EditRailingState.h"
#include "house/builder/EditRoofState.h"
#include "house/builder/EditStairState.h"
#include "house/builder/ModFloorEditState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModMoveWallState.h"
#include "house/builder/PlaceRoofState.h"
#include "house/builder/PlaceStairsState.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

// Drives the editing states through the proxy and reads the outcome from the house or from the
// state's own selection fields. A test enters a state, then sends clicks as downward rays, so
// points reach the state by the pointer's route instead of by direct calls. The proxy owns the
// current state, and a test keeps only a raw pointer to it. The line-handle test at the end needs
// no state or click, because dragLineHandle is static and works on the roof and loop it is given.
class EditingStatesSelectTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    Prepare();
    proxy = object->AddComponent<House::ModHsEditProxy>();
    proxy->EnterEditMode();
  }

  // The raw pointer is taken before the move, since the unique_ptr is null afterwards. It is good
  // only while the proxy keeps that state, so a test must not use it after entering another one.
  template <class T>
  T* Enter() {
    auto state = std::make_unique<T>();
    T* raw = state.get();
    proxy->changeState(std::move(state));
    return raw;
  }

  // The ray starts 10 above p and points straight down, so for p = (4, 0, 3) it starts at (4, 10,
  // 3) and meets y = 0 exactly at p.
  static engine::Ray Down(Vector3 p) { return {p + Vector3(0, 10, 0), {0, -1, 0}}; }

  // A hover straight down onto the point, then a click there.
  void Click(Vector3 p, int button = 0, bool shift = false) {
    // Written on every click, so a shift from an earlier click does not carry over into the next
    // one.
    proxy->shiftHeld = shift;
    proxy->HoverMouseOver(Down(p));
    proxy->buttonDown(button, Down(p));
    proxy->buttonUp(button, Down(p));
  }

  // Puts the roof straight into the house without going through the placing state. The single
  // slope line is there because the line-handle test takes SlopeChangeLines.front(). The shared
  // pointer is returned so tests can compare selections by identity.
  std::shared_ptr<House::Roof> AddRoof(Vector3 left, Vector3 right) {
    auto roof = std::make_shared<House::Roof>();
    roof->SlopeChangeLines.push_back(std::make_shared<House::EdgeLoop>());
    roof->LeftPoint = left;
    roof->RightPoint = right;
    roof->Length = 2.0f;
    house->roofList.push_back(roof);
    return roof;
  }

  House::ModHsEditProxy* proxy = nullptr;
};

// The clicks give the left point, the right point and then the length. The secondary click comes
// at the third stage, where a primary click would have completed the roof.
TEST_F(EditingStatesSelectTest, ThreeClicksPlaceARoofAndASecondaryClickAbandonsIt) {
  Enter<House::PlaceRoofState>();
  Click({0, 0, 0});
  Click({4, 0, 0});
  Click({4, 0, 3}, 1);  // at the length stage: abandoned
  EXPECT_TRUE(house->roofList.empty());
  Click({10, 0, 0});
  Click({14, 0, 0});
  Click({14, 0, 3});
  ASSERT_EQ(house->roofList.size(), 1u);
  const House::Roof& roof = *house->roofList.front();
  // Both ends come from the second series, so nothing of the abandoned points at x = 0 and x = 4
  // is left over.
  EXPECT_EQ(roof.LeftPoint, Vector3(10, 0, 0));
  EXPECT_EQ(roof.RightPoint, Vector3(14, 0, 0));
  // The third click is at z = 3 and the base line runs along z = 0, which gives 3.
  EXPECT_FLOAT_EQ(roof.Length, 3.0f);
  EXPECT_EQ(roof.LevelName, "L1");
  EXPECT_EQ(roof.SlopeChangeLines.size(), 1u);
}

// The order is reversed on purpose: the first click becomes endPoint and the second becomes
// startPoint.
TEST_F(EditingStatesSelectTest, StairsClickedAThenBHaveTheirHeadAtA) {
  Enter<House::PlaceStairsState>();
  Click({0, 0, 0});
  Click({0, 0, 3});
  ASSERT_EQ(house->StairCases.size(), 1u);
  const House::StairCase& stair = *house->StairCases.front();
  EXPECT_EQ(stair.endPoint, Vector3(0, 0, 0));
  EXPECT_EQ(stair.startPoint, Vector3(0, 0, 3));
  EXPECT_FLOAT_EQ(stair.stairHeight, 0.197f);
  EXPECT_FLOAT_EQ(stair.stairDepth, 0.254f);
  EXPECT_TRUE(stair.fillInSides);
}

// "Nothing" in the name is a click that hits no roof. With shift such a click leaves both roofs
// selected, without shift it empties the selection.
TEST_F(EditingStatesSelectTest, ShiftKeepsTheRoofSelectionAndNothingClearsIt) {
  auto first = AddRoof({0, 0, 0}, {4, 0, 0});
  auto second = AddRoof({10, 0, 0}, {14, 0, 0});
  auto* state = Enter<House::EditRoofState>();
  Click(first->getMiddlePoint());
  ASSERT_EQ(state->selectedRoofs, std::vector{first});
  // One roof selected: a click on its left end picks the end, the selection stays.
  Click(first->LeftPoint);
  EXPECT_TRUE(state->selectedLeft);
  EXPECT_EQ(state->selectedRoofs, std::vector{first});
  Click(second->getMiddlePoint(), 0, true);
  // The comparison is ordered, so the shift-click has to append the second roof after the first.
  EXPECT_EQ(state->selectedRoofs, (std::vector{first, second}));
  Click({50, 0, 50}, 0, true);
  EXPECT_EQ(state->selectedRoofs.size(), 2u);
  Click({50, 0, 50});
  EXPECT_TRUE(state->selectedRoofs.empty());
}

TEST_F(EditingStatesSelectTest, StairsAndRailingsAreSelectedByTheirPoints) {
  auto stair = std::make_shared<House::StairCase>();
  stair->startPoint = {0, 0, 0};
  stair->endPoint = {0, 0, 4};
  house->StairCases.push_back(stair);
  auto* stairs = Enter<House::EditStairState>();
  Click({0, 0, 2});
  EXPECT_EQ(stairs->selectedStairs, std::vector{stair});
  Click({0, 0, 4});
  EXPECT_TRUE(stairs->selectedEnd);

  auto rail = std::make_shared<House::Railing>();
  rail->startPoint = {5, 0, 0};
  rail->endPoint = {5, 0, 4};
  house->railings.push_back(rail);
  auto* rails = Enter<House::EditRailingState>();
  // The railing's end is picked by the very first click, with no earlier click to select the
  // railing, unlike the staircase above.
  Click({5, 0, 4});
  EXPECT_TRUE(rails->selectedEnd);
  Click({5, 0, 0});
  EXPECT_TRUE(rails->selectedStart);
  EXPECT_EQ(rails->selectedRails, std::vector{rail});
  Click({20, 0, 0});
  EXPECT_TRUE(rails->selectedRails.empty());
}

// Shift-clicking an unselected corner adds it and shift-clicking it again removes it, so {a, b}
// goes back to {a}. The point (3, 0, 40) is 40 away from both corners in z and hits neither.
TEST_F(EditingStatesSelectTest, TheMoveStateTogglesCornersAndANothingClickClears) {
  auto a = house->AddCorner({0, 0, 0}, "L1", false);
  auto b = house->AddCorner({6, 0, 0}, "L1", false);
  auto* state = Enter<House::ModMoveWallState>();
  Click({0, 0, 0});
  Click({6, 0, 0}, 0, true);
  EXPECT_EQ(state->selectedCorner, (std::vector{a, b}));
  Click({6, 0, 0}, 0, true);
  EXPECT_EQ(state->selectedCorner, std::vector{a});
  Click({3, 0, 40}, 0, true);
  EXPECT_EQ(state->selectedCorner, std::vector{a});
  Click({3, 0, 40});
  EXPECT_TRUE(state->selectedCorner.empty());
}

TEST_F(EditingStatesSelectTest, AHoleFinishedWithNoFloorSelectedChangesNothing) {
  auto* state = Enter<House::ModFloorEditState>();
  auto hole = std::make_shared<House::CustomCutout>();
  // The default constructor is given neither house nor normal, so both are set by hand before the
  // clicks add corners.
  hole->myModel = engine::Ref<House::IModHouseModel>(house);
  hole->planeNormal = Vector3::up;
  state->cuttingHole = true;
  state->currentCutout = hole;
  Click({0, 0, 0});
  Click({2, 0, 0});
  Click({2, 0, 2});
  // Shows that the clicks did reach the hole, so the empty cutout list below is not just the
  // result of a hole without corners.
  ASSERT_EQ(hole->cornerIDs.size(), 3u);
  proxy->space();
  EXPECT_FALSE(state->cuttingHole);
  EXPECT_EQ(state->currentCutout, nullptr);
  EXPECT_TRUE(house->CustomCutouts.empty());
}

// Targets are built from the roof's own directions n and d, so the expected numbers do not depend
// on which way the roof faces. An offset's z is measured along n and its x outward from the side.
TEST_F(EditingStatesSelectTest, DraggingALineHandleSetsTheLinkedOffsets) {
  using Handle = House::EditRoofState::LineHandle;
  auto roof = AddRoof({0, 0, 0}, {4, 0, 0});
  roof->Length = 3.0f;
  House::EdgeLoop& loop = *roof->SlopeChangeLines.front();
  loop.Height = 1.0f;
  const Vector3 n = roof->getRoofDirection();
  const Vector3 d = roof->getPerpernDirection();
  const Vector3 up = Vector3::up;
  House::EditRoofState::dragLineHandle(*roof, loop, Handle::FrontLeft,
                                       roof->LeftPoint - d * 0.5f + up + n * 0.2f, 1.0f);
  EXPECT_FLOAT_EQ(loop.Height, 1.0f);
  // One drag of the front-left handle writes the same 0.2 and 0.5 into all four offsets, because
  // the sides are still linked here.
  for (const Vector3* offset : {&loop.frontLeftOffset, &loop.frontRightOffset, &loop.backLeftOffset,
                                &loop.backRightOffset}) {
    EXPECT_NEAR(offset->z, 0.2f, 1e-5f);
    EXPECT_NEAR(offset->x, 0.5f, 1e-5f);
  }
  // Unlinked sides: the back-right handle moves only its own side.
  loop.matchSides = false;
  // The back line lies Length = 3 behind the base line, so a handle 3.4 behind it has z = 3.4 - 3
  // = 0.4. The front-right x follows to 0.3 because front and back of one side still share it,
  // while the left side keeps its values.
  House::EditRoofState::dragLineHandle(*roof, loop, Handle::BackRight,
                                       roof->RightPoint + d * 0.3f + up - n * 3.4f, 1.0f);
  EXPECT_NEAR(loop.backRightOffset.z, 0.4f, 1e-5f);
  EXPECT_NEAR(loop.backRightOffset.x, 0.3f, 1e-5f);
  EXPECT_NEAR(loop.frontRightOffset.x, 0.3f, 1e-5f);
  EXPECT_NEAR(loop.backLeftOffset.z, 0.2f, 1e-5f);
  EXPECT_NEAR(loop.frontLeftOffset.x, 0.5f, 1e-5f);
  // A front handle pulled behind the base line and inside the side gives negative offsets.
  House::EditRoofState::dragLineHandle(*roof, loop, Handle::FrontLeft,
                                       roof->LeftPoint + d * 0.5f + up * 2.0f - n * 0.2f, 2.0f);
  EXPECT_FLOAT_EQ(loop.Height, 2.0f);
  EXPECT_NEAR(loop.frontLeftOffset.z, -0.2f, 1e-5f);
  EXPECT_NEAR(loop.frontLeftOffset.x, -0.5f, 1e-5f);
}

}  // namespace
}  // namespace Quorvanta::Tests
