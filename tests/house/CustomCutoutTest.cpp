// Custom cutouts: drawing polygons and circles, finishing them into corners, the lining.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Ray.h"
#include "house/CustomCutout.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;

// The editing context of the builder, reduced to what drawing a cutout asks of it.
class Host : public House::CustomCutout::DrawingHost {
 public:
  // Keeps only a reference, so the house must outlive the host.
  explicit Host(House::HouseModel& house) : house_(house) {}
  // Passes the target through unchanged, so a point lands exactly where its ray meets the plane.
  Vector3 ApplyAxisBinding(const Vector3&, const Vector3& target) override { return target; }
  void addUndoPoint(const Vector3& point) override { undo.push_back(point); }
  std::string currentLevelName() override { return "L1"; }
  House::IModHouseModel& houseModel() override { return house_; }
  std::vector<Vector3> undo;

 private:
  House::HouseModel& house_;
};

class CustomCutoutTest : public HouseTest {
 protected:
  // The plane passes through the origin with its normal up, so points lie at y = 0. The cutout is
  // not yet in the house's list; finishDrawing puts it there.
  std::shared_ptr<House::CustomCutout> Cutout(bool circle) {
    auto cutout = std::make_shared<House::CustomCutout>(house, Vector3(), Vector3::up);
    cutout->isCircle = circle;
    return cutout;
  }
  // Starts at height 5 and points straight down, so it meets the plane at (x, 0, z).
  static engine::Ray Down(float x, float z) { return {{x, 5, z}, {0, -1, 0}}; }

  // The angle of a circle point about the centre, in degrees from +z toward +x.
  static float Degrees(const Vector3& point, const Vector3& center) {
    // With x as the first argument, +z is 0 degrees and +x is 90.
    float a = std::atan2(point.x - center.x, point.z - center.z) * 57.29578f;
    // A tiny negative angle from rounding stays near 0 instead of jumping to almost 360, which
    // would fail the comparison for the first point.
    return a < -0.01f ? a + 360.0f : a;
  }
};

TEST_F(CustomCutoutTest, ACircleStartsThirtyDegreesApartAndIsRespacedByWholeDegrees) {
  Host host(*house);
  auto cutout = Cutout(true);
  ASSERT_TRUE(cutout->addPoint(Down(2, 3), host, 8));
  ASSERT_EQ(cutout->MeshPoints.size(), 8u);
  // The eighth point is at 7 * 30 = 210 degrees, so a new circle of eight points does not yet go
  // all the way round.
  EXPECT_NEAR(Degrees(cutout->MeshPoints.back(), cutout->circleCenter), 210.0f, 1e-3f);
  cutout->changeCircleEdges(7);
  ASSERT_EQ(cutout->MeshPoints.size(), 7u);
  for (size_t k = 0; k < 7; ++k) {
    // 360 / 7 is cut to 51 whole degrees. The last point is at 306, which leaves a gap of 54 to
    // the first.
    EXPECT_NEAR(Degrees(cutout->MeshPoints[k], {2, 0, 3}), 51.0f * static_cast<float>(k), 1e-3f);
    EXPECT_NEAR(Vector3::Distance(cutout->MeshPoints[k], {2, 0, 3}), 1.0f, 1e-5f);
  }
  // The radius becomes the distance from the centre to the given point, here from z = 3 to z = 5.
  cutout->changeCircleRadius({2, 0, 5});
  EXPECT_NEAR(Vector3::Distance(cutout->MeshPoints[3], {2, 0, 3}), 2.0f, 1e-5f);
  // Nothing to re-space on an empty list.
  auto empty = Cutout(true);
  empty->changeCircleEdges(5);
  EXPECT_TRUE(empty->MeshPoints.empty());
}

TEST_F(CustomCutoutTest, APolygonGetsCornersAndARayMissingThePlaneIsIgnored) {
  Host host(*house);
  auto cutout = Cutout(false);
  EXPECT_FALSE(cutout->addPoint({{0, 5, 0}, {1, 0, 0}}, host, 0));  // parallel
  EXPECT_FALSE(cutout->addPoint({{0, 5, 0}, {0, 1, 0}}, host, 0));  // plane behind
  EXPECT_TRUE(cutout->cornerIDs.empty());
  ASSERT_TRUE(cutout->addPoint(Down(1, 1), host, 0));
  ASSERT_TRUE(cutout->addPoint(Down(1, 2), host, 0));
  EXPECT_EQ(cutout->getCorners().size(), 2u);
  // Only the two accepted points reached the undo list; the rays that missed left nothing there.
  EXPECT_EQ(host.undo.size(), 2u);
  // Two corners are not a hole: the cutout stays out of the model.
  cutout->finishDrawing(host);
  EXPECT_TRUE(house->CustomCutouts.empty());
  // An attempt refused for too few corners keeps the drawing, so one more point is enough to
  // finish it.
  cutout->addPoint(Down(2, 2), host, 0);
  cutout->finishDrawing(host);
  ASSERT_EQ(house->CustomCutouts.size(), 1u);
  EXPECT_EQ(house->CustomCutouts[0], cutout);
  EXPECT_NE(cutout->UID, 0);
}

TEST_F(CustomCutoutTest, FinishingACircleMakesItsCornersReusingExistingOnes) {
  Host host(*house);
  auto cutout = Cutout(true);
  // Twelve points at 30 degrees close the circle without any two coinciding.
  cutout->addPoint(Down(0, 0), host, 12);
  // Placed exactly on the first circle point, so finishing should take this corner and create only
  // the other eleven.
  auto existing = Corner(cutout->MeshPoints[0]);
  const size_t before = house->cornerList.Count();
  cutout->finishDrawing(host);
  EXPECT_EQ(cutout->cornerIDs.size(), 12u);
  EXPECT_EQ(cutout->cornerIDs[0], existing->UID);
  EXPECT_EQ(house->cornerList.Count(), before + 11);
  EXPECT_TRUE(cutout->MeshPoints.empty());
  EXPECT_EQ(house->CustomCutouts.size(), 1u);
}

TEST_F(CustomCutoutTest, Orientation) {
  using Points = std::vector<Vector3>;
  // Seen from above with x to the right and z up, this goes up, right and down, which is
  // clockwise.
  EXPECT_TRUE(House::CustomCutout::isClockWise(Points{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
  EXPECT_FALSE(
      House::CustomCutout::isClockWise(Points{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}));
  // A single point or none has no direction and counts as not clockwise.
  EXPECT_FALSE(House::CustomCutout::isClockWise(Points{{1, 0, 0}}));
  EXPECT_FALSE(House::CustomCutout::isClockWise(Points{}));
}

TEST_F(CustomCutoutTest, TheLiningCapsFaceOppositeWaysAndAZeroNormalGivesNone) {
  Host host(*house);
  auto cutout = Cutout(false);
  for (auto [x, z] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}})
    cutout->addPoint(Down(x, z), host, 0);
  const House::MeshData lining = cutout->getInvertedWallMesh(0.1f, 0.1f);
  // Four corners give two rings of four vertices, and two caps of two triangles each give 12
  // indices.
  ASSERT_EQ(lining.vertices.size(), 8u);
  ASSERT_EQ(lining.triangles.size(), 12u);
  // The sign of the normal's y tells whether the triangle starting at index t faces up or down.
  const auto facing = [&lining](size_t t) {
    const Vector3& a = lining.vertices[static_cast<size_t>(lining.triangles[t])];
    const Vector3& b = lining.vertices[static_cast<size_t>(lining.triangles[t + 1])];
    const Vector3& c = lining.vertices[static_cast<size_t>(lining.triangles[t + 2])];
    return Vector3::Cross(b - a, c - a).y;
  };
  EXPECT_GT(facing(0), 0.0f);
  // Index 6 is the start of the third triangle, the first one of the second cap.
  EXPECT_LT(facing(6), 0.0f);
  // Without a normal there is no direction in which to set the two caps apart.
  cutout->planeNormal = Vector3::zero;
  EXPECT_TRUE(cutout->getInvertedWallMesh(0.1f, 0.1f).vertices.empty());
}

}  // namespace
}  // namespace Quorvanta::Tests
