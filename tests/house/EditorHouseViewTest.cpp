// The builder's guides, read from the recording guide drawer.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "house/Roof.h"
#include "house/StairCase.h"
#include "house/builder/EditorHouseView.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
using Kind = House::RecordingGuideDrawer::Kind;

// Calls the view's drawing methods directly and inspects what the recording drawer stored. Guides
// pile up in one list in the order they were drawn, so tests either read the last entry or clear
// the list before counting again.
class EditorHouseViewTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    view = object->AddComponent<House::EditorHouseView>();
  }
  House::RecordingGuideDrawer& guides() { return view->recorded(); }
  House::EditorHouseView* view = nullptr;
};

// With equal colours both sides share one mesh: two triangles a side, four in all, 4 * 3 = 12
// indices. Different colours split them into two meshes, the interior one first.
TEST_F(EditorHouseViewTest, AWallOfOneColourIsOneMeshOfFourTriangles) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  property->interiorColor = property->exteriorColor;
  Prepare();
  view->DrawSurface(*wall);
  ASSERT_EQ(guides().guides.size(), 1u);
  EXPECT_EQ(guides().guides[0].triangles.size(), 12u);
  EXPECT_EQ(guides().guides[0].colour, property->exteriorColor);
  guides().guides.clear();
  property->interiorColor = {0, 0, 1, 0.5f};
  view->DrawSurface(*wall);
  ASSERT_EQ(guides().Count(Kind::Mesh), 2u);
  EXPECT_EQ(guides().guides[0].colour, property->interiorColor);
}

// The house stands at x = 10. The last argument of DrawPoint is true, so x = 1 becomes 11, while
// DrawLine gets false and its points stay as given. The gizmo's x is 10 plus the wall's middle, 2.
TEST_F(EditorHouseViewTest, PointsLinesAndGizmosInWorldSpace) {
  object->transform()->position({10, 0, 0});
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Prepare();
  view->DrawPoint({1, 0, 0}, 0.2f, engine::Color::white, true);
  EXPECT_EQ(guides().guides.back().points[0], Vector3(11, 0, 0));
  EXPECT_FLOAT_EQ(guides().guides.back().radius, 0.2f);
  view->DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::white, false);
  EXPECT_EQ(guides().guides.back().points[1], Vector3(1, 0, 0));
  EXPECT_EQ(view->DrawWallGizmo(*wall, 1, engine::Color::white), Vector3(12, 1, 0));
  EXPECT_EQ(guides().guides.back().icon, "HouseBlock");
  // Circles and labels are not recorded, so the count must stay the same.
  const size_t before = guides().guides.size();
  view->DrawCircle({0, 0, 0}, Vector3::up, 1, engine::Color::white);
  view->DrawLabel({0, 0, 0}, "text");
  EXPECT_EQ(guides().guides.size(), before);
}

TEST_F(EditorHouseViewTest, RoofsAndStairsAreOutlined) {
  House::Roof roof;
  roof.RightPoint = {4, 0, 0};
  roof.Length = 3;
  roof.SlopeChangeLines.push_back(std::make_shared<House::EdgeLoop>());
  view->drawRoof(roof, engine::Color::white);
  // Two slopes, six boards and two undersides, four lines each.
  EXPECT_EQ(guides().Count(Kind::Line), 40u);
  guides().guides.clear();
  House::StairCase stair;
  stair.endPoint = {0, 0, 1};
  stair.stairDepth = 0.3f;
  stair.stairHeight = 0.2f;
  stair.stairWidth = 1;
  // The run is 1 and a step is 0.3 deep, so 1 / 0.3 = 3.33 gives three whole steps.
  view->DrawStairCase(stair);
  // Three steps of six lines and the top line.
  EXPECT_EQ(guides().Count(Kind::Line), 3u * 6 + 1);
}

}  // namespace
}  // namespace Quorvanta::Tests
