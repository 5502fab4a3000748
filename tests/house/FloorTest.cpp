// Floor slabs: orientation, holes bridged into the outline, the rim and the linings.
#include <gtest/gtest.h>

#include <cmath>

#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

// Builds floors and holes from plain point lists, runs the mesh maker over them and checks
// outlines, vertices and triangle counts. Floors and cutouts refer to their corners by id, and a
// floor refers to its cutouts by id too, so the helpers register each record in the house as they
// create it. Prepare has to run after the records are added and before an outline or mesh is read.
// Build does this itself, while tests that call the maker or getEdittedFloor directly do it first.
class FloorTest : public HouseTest {
 protected:
  std::shared_ptr<House::Floor> Slab(const std::vector<Vector3>& points) {
    auto floor = std::make_shared<House::Floor>();
    floor->UID = Next();
    floor->myProperty = property->UID;
    for (const Vector3& p : points)
      floor->cornerIDs.push_back(Corner(p)->UID);
    house->floorList.Add(floor->UID, floor);
    return floor;
  }

  // A hole needs both links: the cutout in the house's list and its id on the floor. An empty
  // point list is allowed and gives a cutout without corners. The pointer is returned so a test
  // can still change the depths before the mesh is made.
  std::shared_ptr<House::CustomCutout> Hole(House::Floor& floor,
                                            const std::vector<Vector3>& points) {
    auto cutout = std::make_shared<House::CustomCutout>(house, Vector3(), Vector3::up);
    cutout->UID = Next();
    for (const Vector3& p : points)
      cutout->cornerIDs.push_back(Corner(p)->UID);
    house->CustomCutouts.push_back(cutout);
    floor.myCutOuts.push_back(cutout->UID);
    return cutout;
  }

  // Puts all floors of the house into one set of buffers. Every build also checks for one uv per
  // vertex and for finite coordinates, which matters most for the degenerate outlines.
  Buffers Build() {
    Prepare();
    Buffers b;
    Maker::createFloors(b.triangles, b.vertices, b.uvs, house->floorList);
    EXPECT_EQ(b.uvs.size(), b.vertices.size());
    for (const Vector3& v : b.vertices) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    return b;
  }
};

// Clockwise with x to the right and z upward: first along +z, then along +x.
const std::vector<Vector3> kSquareCW = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};

TEST_F(FloorTest, EitherWindingGivesTheSameSlab) {
  auto cw = Slab(kSquareCW);
  Prepare();
  EXPECT_TRUE(cw->isClockwise());
  const Buffers one = Build();
  // Leaves only the reversed slab for the second build. The first floor stays alive through cw,
  // which is compared again below.
  house->floorList.Clear();
  auto ccw = Slab({kSquareCW.rbegin(), kSquareCW.rend()});
  Prepare();
  EXPECT_FALSE(ccw->isClockwise());
  EXPECT_EQ(ccw->getEdittedFloor(), cw->getEdittedFloor());
  const Buffers two = Build();
  EXPECT_EQ(one.vertices, two.vertices);
  // Top cap toward +y under the exterior material, bottom cap under the interior one.
  ASSERT_EQ(one.Triangles(Mat("Out")), 2u);
  ASSERT_EQ(one.Triangles(Mat("In")), 2u);
  // The sign of the normal's y tells which way the first triangle faces. For (0, 0, 0), (0, 0, 4),
  // (4, 0, 4) it is 4 * 4 = 16, so a clockwise triangle faces up.
  const auto facing = [&one](engine::Material* m) {
    const auto& idx = one.triangles.at(m);
    const Vector3& a = one.vertices[static_cast<size_t>(idx[0])];
    const Vector3& b = one.vertices[static_cast<size_t>(idx[1])];
    const Vector3& c = one.vertices[static_cast<size_t>(idx[2])];
    return Vector3::Cross(b - a, c - a).y;
  };
  EXPECT_GT(facing(Mat("Out")), 0.0f);
  EXPECT_LT(facing(Mat("In")), 0.0f);
  EXPECT_FLOAT_EQ(one.vertices[0].y, 0.1f);
}

TEST_F(FloorTest, ASquareHoleIsBridgedInReverseFromItsNearestPoint) {
  auto floor = Slab(kSquareCW);
  // Deep enough to need no lining.
  Hole(*floor, {{1, 0, 1}, {1, 0, 3}, {3, 0, 3}, {3, 0, 1}})->BackSideDepth = 1.0f;
  Prepare();
  const House::Floor::Loop merged = floor->getEdittedFloor();
  // Four outline corners, four hole corners and two repeated points. The path goes from the
  // outline to the hole, round it, back to the hole's first point and back to the outline corner
  // it left.
  ASSERT_EQ(merged.size(), 4u + 4u + 2u);
  EXPECT_EQ(merged[0], Vector3(0, 0, 0));
  // The hole from its point nearest the outline, against its clockwise order.
  EXPECT_EQ(merged[1], Vector3(1, 0, 1));
  EXPECT_EQ(merged[2], Vector3(3, 0, 1));
  EXPECT_EQ(merged[3], Vector3(3, 0, 3));
  EXPECT_EQ(merged[4], Vector3(1, 0, 3));
  // The repeated points are compared by distance, as they need only lie within 0.001 of the
  // originals.
  EXPECT_LT(Vector3::Distance(merged[5], {1, 0, 1}), 0.001f);
  EXPECT_LT(Vector3::Distance(merged[6], {0, 0, 0}), 0.001f);
  EXPECT_EQ(merged[7], Vector3(0, 0, 4));
  // The slab covers the square less the hole.
  const Buffers b = Build();
  float area = 0.0f;
  const auto& idx = b.triangles.at(Mat("Out"));
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3& p = b.vertices[static_cast<size_t>(idx[i])];
    // Only triangles lying wholly at the top cap's height count, so anything else under the same
    // material does not add to the area.
    if (std::abs(p.y - 0.1f) > 1e-5f) continue;
    const Vector3& q = b.vertices[static_cast<size_t>(idx[i + 1])];
    const Vector3& r = b.vertices[static_cast<size_t>(idx[i + 2])];
    if (std::abs(q.y - 0.1f) > 1e-5f || std::abs(r.y - 0.1f) > 1e-5f) continue;
    area += Vector3::Cross(q - p, r - p).y / 2.0f;
  }
  // The square has 4 * 4 = 16 and the hole 2 * 2 = 4, which leaves 12.
  EXPECT_NEAR(area, 12.0f, 0.01f);
}

// The first hole's (1, 3.5) is as far from corner (0, 4) as the second hole's (3.5, 1) is from (4,
// 0): the root of 1 + 0.25, about 1.118. Each hole adds its four corners and two bridge points.
TEST_F(FloorTest, EqualDistancesBridgeTheEarlierHoleFirst) {
  auto floor = Slab(kSquareCW);
  Hole(*floor, {{1, 0, 3}, {1, 0, 3.5f}, {1.5f, 0, 3.5f}, {1.5f, 0, 3}});
  Hole(*floor, {{3, 0, 1}, {3, 0, 1.5f}, {3.5f, 0, 1.5f}, {3.5f, 0, 1}});
  Prepare();
  const auto merged = floor->getEdittedFloor();
  ASSERT_EQ(merged.size(), 4u + 6u + 6u);
  // The first hole's nearest point (to the corner (0, 4)) comes right after that corner.
  EXPECT_EQ(merged[2], Vector3(1, 0, 3.5f));
}

TEST_F(FloorTest, TheRimRunsAlongTheOutlineWithItsLengthAsU) {
  auto floor = Slab({{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 0}});
  floor->drawSides = true;
  Prepare();
  const auto meshes = Maker::generateFloorMesh(*floor);
  const House::MeshData& top = meshes[0];
  ASSERT_EQ(top.vertices.size(), 4u + 16u);
  std::vector<float> us;
  // The four cap vertices come first, then four for each side. Stepping by 4 reads the u where
  // each side starts, and the last vertex adds the end of the final side: 1 + 2 + 1 + 2 = 6.
  for (size_t i = 4; i < top.uv.size(); i += 4)
    us.push_back(top.uv[i].x);
  us.push_back(top.uv.back().x);
  // The outline starts with its short edge here: 0, 1, 3, 4, 6.
  EXPECT_EQ(us, (std::vector<float>{0, 1, 3, 4, 6}));
  EXPECT_FLOAT_EQ(top.uv[4].y, 1.0f);
  EXPECT_FLOAT_EQ(top.uv[5].y, -0.2f);
}

TEST_F(FloorTest, ACutoutWithoutCornersStillGivesTheRim) {
  auto floor = Slab(kSquareCW);
  Hole(*floor, {});
  Prepare();
  EXPECT_EQ(Maker::generateFloorMesh(*floor)[0].vertices.size(), 4u + 16u);
}

// Three unusable holes: an id that matches no cutout, an outline of two corners and one at x =
// 20000, far off the slab. Together they give a single warning, and the bottom cap is the plain
// square's two triangles.
TEST_F(FloorTest, HolesThatCannotBeUsedAreSkippedOncePerFloor) {
  auto floor = Slab(kSquareCW);
  floor->myCutOuts.push_back(999);
  Hole(*floor, {{1, 0, 1}, {1, 0, 2}});
  Hole(*floor, {{20000, 0, 1}, {20000, 0, 2}, {20001, 0, 2}});
  const Buffers b = Build();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without some holes"), 1u);
  EXPECT_EQ(b.Triangles(Mat("In")), 2u);
}

// A single unknown corner id drops the whole floor, not just that corner. The second slab, a
// triangle, is still built and supplies the one triangle counted.
TEST_F(FloorTest, AFloorWhoseCornersDoNotResolveIsLeftOut) {
  Slab(kSquareCW)->cornerIDs.push_back(999);
  Slab({{10, 0, 0}, {10, 0, 4}, {14, 0, 4}});
  const Buffers b = Build();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left out"), 1u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 1u);
}

// A lining is made only while the front and back depths add up to less than 1. With 0.35 in front
// the deep hole reaches 1 and only the other one is lined; back at 0 both are.
TEST_F(FloorTest, ShallowCutoutsGetLiningsAlternatingMaterials) {
  auto floor = Slab(kSquareCW);
  auto deep = Hole(*floor, {{1, 0, 1}, {1, 0, 1.5f}, {1.5f, 0, 1.5f}, {1.5f, 0, 1}});
  auto shallow = Hole(*floor, {{3, 0, 3}, {3, 0, 3.5f}, {3.5f, 0, 3.5f}, {3.5f, 0, 3}});
  deep->FrontSideDepth = 0.35f;  // 0.35 + 0.65 is exactly 1: no lining
  Prepare();
  EXPECT_EQ(Maker::generateFloorCutouts(*floor).size(), 1u);
  deep->FrontSideDepth = 0.0f;
  const auto linings = Maker::generateFloorCutouts(*floor);
  ASSERT_EQ(linings.size(), 2u);
  // Caps 0.1 and 0.03 above the corners with the defaults.
  EXPECT_FLOAT_EQ(linings[1].vertices[0].y, 0.1f);
  EXPECT_NEAR(linings[1].vertices[4].y, 0.03f, 1e-6f);
  // These are indices: two caps of four vertices with two triangles each make 4 triangles, or 12
  // indices. The second cap starts at vertex 4.
  EXPECT_EQ(linings[1].triangles.size(), 12u);
  (void)shallow;
  const Buffers b = Build();
  // The slab's bottom cap and the second lining (12 triangles) under the interior material.
  const size_t slabBottom = Maker::generateFloorMesh(*floor)[1].triangles.size() / 3;
  EXPECT_EQ(b.Triangles(Mat("In")), slabBottom + 4);
}

// One outline is a single point repeated and the other lies on a straight line, so neither
// encloses any area.
TEST_F(FloorTest, DegenerateOutlinesGiveNoTriangles) {
  Slab({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  Slab({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("Out")), 0u);
  EXPECT_EQ(b.Triangles(Mat("In")), 0u);
}

}  // namespace
}  // namespace Quorvanta::Tests
