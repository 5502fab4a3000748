// The grid a wall is cut into around its windows, doors and arches.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "house/Arch.h"
#include "house/WallItem.h"
#include "house/mesh/WallClasses.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
using House::WallClasses::HoriSubdivision;
namespace Sub = House::WallClasses::WallSubClasses;

class WallOpeningsTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 3);
  }

  // A window item in the wall: a box collider `size` with `center`, facing along `yaw`.
  std::shared_ptr<House::WallItem> Window(Vector3 size, Vector3 center, float yaw = 0.0f,
                                          bool withCollider = true) {
    auto* window = engine::SceneObject::Create("Window");
    window->transform()->rotation(engine::Quaternion::Euler(0, yaw, 0));
    if (withCollider) {
      auto* box = window->AddComponent<engine::BoxCollider>();
      box->size = size;
      box->center = center;
    }
    auto item = std::make_shared<House::WallItem>();
    item->UID = Next();
    item->myItem = window;
    item->wallPlacement = 0.5f;
    item->localOffset = {0, 1};
    house->myWallItems.push_back(item);
    wall->cutOutIndexs.push_back(item->UID);
    return item;
  }

  std::vector<HoriSubdivision> Grid() {
    Prepare();
    return Sub::CutOutWindows(*wall);
  }

  std::shared_ptr<House::Surface> wall;
};

std::vector<float> Edges(const std::vector<HoriSubdivision>& grid) {
  std::vector<float> edges;
  for (const auto& column : grid)
    edges.push_back(column.rightPercent);
  return edges;
}

TEST_F(WallOpeningsTest, AWallWithoutOpeningsIsOneCell) {
  const auto grid = Grid();
  ASSERT_EQ(grid.size(), 1u);
  ASSERT_EQ(grid[0].myDivisions.size(), 1u);
  EXPECT_FLOAT_EQ(grid[0].myDivisions[0].topYHeight, 3.0f);
  EXPECT_TRUE(grid[0].myDivisions[0].filledin);
}

TEST_F(WallOpeningsTest, ACentredWindowSplitsTheWallAroundIt) {
  Window({1, 1, 0.2f}, {0, 0.5f, 0});
  const auto grid = Grid();
  EXPECT_EQ(Edges(grid), (std::vector<float>{0.375f, 0.625f, 1.0f}));
  const auto& middle = grid[1].myDivisions;
  ASSERT_EQ(middle.size(), 3u);
  EXPECT_FLOAT_EQ(middle[1].bottomYHeight, 1.0f);
  EXPECT_FLOAT_EQ(middle[1].topYHeight, 2.0f);
  EXPECT_TRUE(middle[0].filledin);
  EXPECT_FALSE(middle[1].filledin);
  EXPECT_TRUE(middle[2].filledin);
  EXPECT_EQ(grid[0].myDivisions.size(), 1u);
}

TEST_F(WallOpeningsTest, AnItemTurnedAQuarterTakesItsWidthFromTheZSize) {
  Window({1, 1, 2}, {0, 0.5f, 0}, 90.0f);
  EXPECT_EQ(Edges(Grid()), (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(WallOpeningsTest, ItemsThatCannotCutAreSkipped) {
  Window({1, 1, 0.2f}, {0, 0.5f, 0}, 0.0f, false);
  Window({1, 1, 0.2f}, {0, 0.5f, 0})->isCutout = false;
  Window({1, 1, 0.2f}, {0, 0.5f, 0})->myItem = nullptr;
  EXPECT_EQ(Grid().size(), 1u);
}

TEST_F(WallOpeningsTest, AWindowBuildsSillHeadAndSides) {
  Window({1, 1, 0.2f}, {0, 0.5f, 0});
  Prepare();
  Buffers b;
  House::HouseMeshMaker::generateFaces(b.triangles, b.vertices, house->surfaceList,
                                       house->floorList, b.uvs);
  // Four filled cells on each side (beside, below and above the window).
  EXPECT_EQ(b.Triangles(Mat("In")), 8u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 8u);
  // Sill, head, two sides; underside; two end caps.
  EXPECT_EQ(b.Triangles(Mat("Cap")), 8u + 2u + 4u);
}

TEST_F(WallOpeningsTest, RecessedPanelsFaceLikeTheirSides) {
  Window({1, 1, 0.2f}, {0, 0.5f, 0})->Insets = {0.5f, 0.5f};
  Prepare();
  Buffers b;
  House::HouseMeshMaker::generateFaces(b.triangles, b.vertices, house->surfaceList,
                                       house->floorList, b.uvs);
  EXPECT_EQ(b.Triangles(Mat("In")), 10u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 10u);
  // Each material's panel lies in the middle of the wall and faces like its side.
  for (const char* name : {"In", "Out"}) {
    const auto& idx = b.triangles.at(Mat(name));
    int panels = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const Vector3& p0 = b.vertices[static_cast<size_t>(idx[t])];
      const Vector3& p1 = b.vertices[static_cast<size_t>(idx[t + 1])];
      const Vector3& p2 = b.vertices[static_cast<size_t>(idx[t + 2])];
      if (std::abs(p0.z - 0.1f) > 1e-5f) continue;
      ++panels;
      const float facing = Vector3::Cross(p1 - p0, p2 - p0).z;
      EXPECT_EQ(facing > 0.0f, std::string(name) == "Out") << name;
    }
    EXPECT_EQ(panels, 2) << name;
  }
}

TEST_F(WallOpeningsTest, SplitsHappenOnlyStrictlyInside) {
  std::vector<HoriSubdivision> grid(1);
  grid[0].rightPercent = 1.0f;
  grid[0].myDivisions.resize(1);
  grid[0].myDivisions[0].topYHeight = 2.0f;
  Sub::splitHorizontal(0.5f, grid);
  Sub::splitHorizontal(0.5f, grid);
  Sub::splitHorizontal(1.0f, grid);
  EXPECT_EQ(grid.size(), 2u);
  Sub::splitVertical(1.0f, grid[0].myDivisions);
  Sub::splitVertical(2.0f, grid[0].myDivisions);
  EXPECT_EQ(grid[0].myDivisions.size(), 2u);
}

TEST_F(WallOpeningsTest, AdjacentCellSharingOnlyTheBottomComesFirst) {
  std::vector<House::WallClasses::verticalDivision> cells(2);
  cells[0].bottomYHeight = 0;
  cells[0].topYHeight = 1;
  cells[1].bottomYHeight = 1;
  cells[1].topYHeight = 2;
  House::WallClasses::verticalDivision probe;
  probe.bottomYHeight = 0;
  probe.topYHeight = 2;
  EXPECT_EQ(Sub::findAdjacentVertical(probe, cells), &cells[0]);
  probe.bottomYHeight = 5;
  EXPECT_EQ(Sub::findAdjacentVertical(probe, cells), &cells[1]);
  probe.topYHeight = 7;
  EXPECT_EQ(Sub::findAdjacentVertical(probe, cells), nullptr);
}

TEST_F(WallOpeningsTest, ArchCellsAreReservedUpToTheArchHeight) {
  auto arch = wall->newArch();
  auto grid = Grid();
  EXPECT_EQ(Edges(grid), (std::vector<float>{0.375f, 0.625f, 1.0f}));
  ASSERT_EQ(grid[1].myDivisions.size(), 2u);
  EXPECT_EQ(grid[1].myDivisions[0].myArch, arch);
  EXPECT_FALSE(grid[1].myDivisions[0].filledin);
  EXPECT_TRUE(grid[1].myDivisions[1].filledin);
  // Above the wall's top: no cell is marked.
  arch->Height = 4;
  grid = Grid();
  EXPECT_TRUE(grid[1].myDivisions[0].filledin);
}

}  // namespace
}  // namespace Quorvanta::Tests
