// Arched openings: the curve pieces, the fans to the top corners and the soffit.
#include <gtest/gtest.h>

#include "house/Arch.h"
#include "house/mesh/WallClasses.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

class ArchTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 3);
  }

  Buffers Arch(int32_t segments) {
    auto arch = wall->newArch();
    arch->SegmentCount = segments;
    Prepare();
    Buffers b;
    Maker::AddKey(b.triangles, Mat("Cap"));
    Maker::CreateArch(*wall, *arch, b.vertices, b.uvs, b.triangles);
    EXPECT_EQ(b.uvs.size(), b.vertices.size());
    return b;
  }

  std::shared_ptr<House::Surface> wall;
};

TEST_F(ArchTest, TheDefaultArchHasFourPiecesOnEachHalf) {
  const Buffers b = Arch(8);
  // Each piece: a triangle on each face and a soffit quad; then the two straight sides.
  EXPECT_EQ(b.Triangles(Mat("Cap")), 8u * 4 + 4);
  EXPECT_EQ(b.vertices.size(), 8u * (3 + 3 + 4) + 8);
  // The fifth piece starts at the apex and fans to the top-left corner (1.5, 2, 0).
  const size_t fifth = 4 * 10;
  EXPECT_NEAR(b.vertices[fifth].y, 2.0f, 1e-5f);
  EXPECT_LT(Vector3::Distance(b.vertices[fifth + 2], {1.5f, 2, 0}), 1e-5f);
  EXPECT_LT(Vector3::Distance(b.vertices[2], {2.5f, 2, 0}), 1e-5f);
}

TEST_F(ArchTest, AnOddCountClosesTheGapUnderTheApex) {
  const Buffers b = Arch(3);
  // Two pieces on the right half, one on the left with the two middle triangles.
  EXPECT_EQ(b.Triangles(Mat("Cap")), 3u * 4 + 2 + 4);
}

TEST_F(ArchTest, BothSidesOfAnOuterWall) {
  const Buffers b = Arch(8);
  // Origin side in the wall's plane, far side at the thickness.
  EXPECT_NEAR(b.vertices[0].z, 0.0f, 1e-6f);
  EXPECT_NEAR(b.vertices[3].z, 0.2f, 1e-6f);
}

TEST_F(ArchTest, ACountBelowOneLeavesTheCellAWall) {
  for (int32_t count : {0, -2}) {
    SCOPED_TRACE(count);
    wall->myArches.clear();
    log.Clear();
    EXPECT_TRUE(Arch(count).vertices.empty());
    const auto grid = House::WallClasses::WallSubClasses::CutOutWindows(*wall);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_TRUE(grid[0].myDivisions[0].filledin);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SegmentCount"), 1u);
  }
}

TEST_F(ArchTest, AWallWithAnArchIsBuiltWithIt) {
  wall->newArch();
  Prepare();
  Buffers b;
  Maker::generateFaces(b.triangles, b.vertices, house->surfaceList, house->floorList, b.uvs);
  // Four filled cells a side (two beside, one above the arch); the arch's own faces.
  EXPECT_EQ(b.Triangles(Mat("In")), 6u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 6u);
  EXPECT_EQ(b.Triangles(Mat("Cap")), 36u + 2 + 4);
}

}  // namespace
}  // namespace Quorvanta::Tests
