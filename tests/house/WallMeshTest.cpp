// Walls extruded to their thickness, mitred against their neighbours, capped at free ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

class WallMeshTest : public HouseTest {
 protected:
  Buffers Build() {
    Prepare();
    Buffers b;
    Maker::generateFaces(b.triangles, b.vertices, house->surfaceList, house->floorList, b.uvs);
    EXPECT_EQ(b.uvs.size(), b.vertices.size());
    return b;
  }

  // The z values of the vertices of a material's triangles.
  static std::vector<float> Zs(const Buffers& b, engine::Material* m) {
    std::vector<float> zs;
    for (int32_t i : b.triangles.at(m))
      zs.push_back(b.vertices[static_cast<size_t>(i)].z);
    return zs;
  }
};

bool AllNear(const std::vector<float>& values, float expected) {
  return std::all_of(values.begin(), values.end(),
                     [expected](float v) { return std::abs(v - expected) < 1e-5f; });
}

TEST_F(WallMeshTest, ALoneOuterWall) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2, 0.2f);
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("In")), 2u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 2u);
  EXPECT_EQ(b.Triangles(Mat("Top")), 2u);
  // Underside two, end caps two each.
  EXPECT_EQ(b.Triangles(Mat("Cap")), 6u);
  EXPECT_TRUE(AllNear(Zs(b, Mat("In")), 0.0f));
  EXPECT_TRUE(AllNear(Zs(b, Mat("Out")), 0.2f));
  // Faces point away from the wall: interior toward -z, exterior toward +z.
  const auto facing = [&b](engine::Material* m) {
    const auto& idx = b.triangles.at(m);
    const Vector3& p0 = b.vertices[static_cast<size_t>(idx[0])];
    const Vector3& p1 = b.vertices[static_cast<size_t>(idx[1])];
    const Vector3& p2 = b.vertices[static_cast<size_t>(idx[2])];
    return Vector3::Cross(p1 - p0, p2 - p0);
  };
  EXPECT_LT(facing(Mat("In")).z, 0.0f);
  EXPECT_GT(facing(Mat("Out")).z, 0.0f);
  EXPECT_GT(facing(Mat("Top")).y, 0.0f);
}

TEST_F(WallMeshTest, ALoneInnerWallIsCentredOnItsCorners) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2, 0.2f, true);
  const Buffers b = Build();
  EXPECT_TRUE(AllNear(Zs(b, Mat("In")), -0.1f));
  EXPECT_TRUE(AllNear(Zs(b, Mat("Out")), 0.1f));
  EXPECT_EQ(b.Triangles(Mat("Top")), 4u);
  EXPECT_EQ(b.Triangles(Mat("Cap")), 4u + 4u);
}

TEST_F(WallMeshTest, TwoWallsAtACornerShareTheirExtrusionLinesWithoutCaps) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto c = Corner({4, 0, 4});
  auto first = Wall(a, b, 2, 0.2f);
  auto second = Wall(b, c, 2, 0.2f);
  Prepare();
  ASSERT_EQ(first->Edge(3), second->Edge(0));
  auto& shared = *first->Edge(3);
  for (bool origin : {true, false}) {
    const Maker::TempSegment one = Maker::getExtrusionLine(shared, *first, origin);
    const Maker::TempSegment two = Maker::getExtrusionLine(shared, *second, origin);
    EXPECT_FALSE(one.isCap);
    EXPECT_FALSE(two.isCap);
    EXPECT_LT(Vector3::Distance(one.start, two.start), 1e-5f) << origin;
    EXPECT_LT(Vector3::Distance(one.end, two.end), 1e-5f) << origin;
  }
  // The far sides of both walls meet inside the corner.
  const Maker::TempSegment far = Maker::getExtrusionLine(shared, *first, false);
  EXPECT_LT(Vector3::Distance(far.start, {3.8f, 0, 0.2f}), 1e-5f);
  const Buffers built = Build();
  // Each wall keeps only its free end cap: underside 2 + one cap 2.
  EXPECT_EQ(built.Triangles(Mat("Cap")), 2u * (2 + 2));
}

TEST_F(WallMeshTest, AnOppositeFacingNeighbourKeepsTheWallsOwnOffset) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  auto c = Corner({8, 0, 0});
  auto first = Wall(a, b, 2, 0.2f);
  // Runs back toward b: its side planes are parallel to the first wall's, facing away.
  auto second = Wall(c, b, 2, 0.2f);
  Prepare();
  ASSERT_EQ(first->Edge(3), second->Edge(3));
  const Maker::TempSegment line = Maker::getExtrusionLine(*first->Edge(3), *first, false);
  EXPECT_FALSE(line.isCap);
  EXPECT_LT(Vector3::Distance(line.start, {4, 0, 0.2f}), 1e-5f);
  EXPECT_LT(Vector3::Distance(line.end, {4, 2, 0.2f}), 1e-5f);
  const Maker::TempSegment near = Maker::getExtrusionLine(*first->Edge(3), *first, true);
  EXPECT_LT(Vector3::Distance(near.start, {4, 0, 0}), 1e-5f);
}

TEST_F(WallMeshTest, PlanesMeetInALineAndParallelPlanesDoNot) {
  Vector3 point;
  Vector3 direction;
  EXPECT_TRUE(
      Maker::planePlaneIntersection(point, direction, {0, 0, 1}, {1, 0, 0}, {0, 0, 2}, {3, 0, 0}));
  EXPECT_NEAR(point.x, 3.0f, 1e-5f);
  EXPECT_NEAR(point.z, 2.0f, 1e-5f);
  EXPECT_FALSE(
      Maker::planePlaneIntersection(point, direction, {0, 0, 1}, {0, 0, -1}, {0, 0, 2}, {0, 0, 3}));
  EXPECT_EQ(point, Vector3::zero);
}

TEST_F(WallMeshTest, AngleAroundTheVerticalAxis) {
  const float quarter = Maker::AngleOffAroundAxis({1, 0, 0}, {0, 0, 1}, Vector3::up, false);
  const float back = Maker::AngleOffAroundAxis({1, 0, 0}, {0, 0, 1}, Vector3::up, true);
  EXPECT_NEAR(std::abs(quarter), 1.5707964f, 1e-5f);
  EXPECT_NEAR(quarter, -back, 1e-5f);
}

}  // namespace
}  // namespace Quorvanta::Tests
