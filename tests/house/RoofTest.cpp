// Gable roofs: slopes, fascia boards, undersides, end walls and their mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "house/Roof.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

class RoofTest : public HouseTest {
 protected:
  // Over the 4 x 3 rectangle behind the base edge (0, 0, 0) -> (4, 0, 0).
  std::shared_ptr<House::Roof> Roof(int lines = 1) {
    auto roof = std::make_shared<House::Roof>();
    roof->UID = Next();
    roof->myProperty = property->UID;
    roof->LeftPoint = {0, 0, 0};
    roof->RightPoint = {4, 0, 0};
    roof->Length = 3;
    for (int i = 0; i < lines; ++i)
      roof->SlopeChangeLines.push_back(std::make_shared<House::EdgeLoop>());
    house->roofList.push_back(roof);
    return roof;
  }

  Buffers Build() {
    Prepare();
    Buffers b;
    Maker::GenerateRoof(house->roofList, b.triangles, b.vertices, b.uvs);
    EXPECT_EQ(b.uvs.size(), b.vertices.size());
    for (const Vector3& v : b.vertices)
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    return b;
  }
};

TEST_F(RoofTest, OneDefaultLineGivesTwoSlopesSixBoardsAndTwoUndersides) {
  auto roof = Roof();
  Prepare();
  const House::Roof::Surfaces quads = roof->getRectangleSurfaces();
  ASSERT_EQ(quads[0].size(), 2u);
  EXPECT_EQ(quads[1].size(), 6u);
  ASSERT_EQ(quads[2].size(), 2u);
  EXPECT_TRUE(quads[3].empty());
  // The roof reaches back toward +z; the eaves stand 0.5 outside, lifted by the fascia.
  const auto& corners = roof->SlopeChangeLines[0]->getCorners();
  EXPECT_LT(Vector3::Distance(corners[0], {-0.5f, 0.2f, -0.5f}), 1e-5f);
  EXPECT_LT(Vector3::Distance(corners[3], {4.5f, 0.2f, 3.5f}), 1e-5f);
  EXPECT_LT(Vector3::Distance(roof->getCenterFront(), {2, 2, -0.5f}), 1e-5f);
  EXPECT_LT(Vector3::Distance(roof->getCenterBack(), {2, 2, 3.5f}), 1e-5f);
  // Undersides: the slope's points swapped pairwise, 0.2 lower.
  EXPECT_LT(Vector3::Distance(quads[2][0][0], quads[0][0][1] - Vector3(0, 0.2f, 0)), 1e-5f);
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("Top")), 4u);
  EXPECT_EQ(b.Triangles(Mat("Cap")), 12u);
  EXPECT_EQ(b.Triangles(Mat("In")), 4u);
  EXPECT_EQ(b.Triangles(Mat("Out")), 0u);
}

TEST_F(RoofTest, AFilledFrontGableIsOnePanelUpToTheRidge) {
  auto roof = Roof();
  roof->SlopeChangeLines[0]->FillInFront = true;
  Prepare();
  const auto quads = roof->getRectangleSurfaces();
  ASSERT_EQ(quads[0].size(), 3u);
  EXPECT_EQ(quads[0][2][2], roof->getCenterFront());
  EXPECT_EQ(quads[0][2][3], roof->getCenterFront());
  // Back rakes, the two side eaves and the front eave.
  EXPECT_EQ(quads[1].size(), 5u);
}

TEST_F(RoofTest, CentreAndLengthRules) {
  auto roof = Roof();
  roof->CenterPosition = 1.5f;
  EXPECT_FLOAT_EQ(roof->getCenterFront().x, 4.0f);
  roof->Length = 4;
  roof->frontRidgeInset = 1.5f;
  roof->backRidgeInset = 1.5f;
  roof->setLength(5);
  EXPECT_FLOAT_EQ(roof->frontRidgeInset, 1.5f);
  roof->Length = 4;
  roof->setLength(2);
  EXPECT_FLOAT_EQ(roof->frontRidgeInset, 0.75f);
  EXPECT_FLOAT_EQ(roof->backRidgeInset, 0.75f);
  EXPECT_FLOAT_EQ(roof->Length, 2.0f);
  roof->setFrontRidgeInset(1.5f);
  EXPECT_FLOAT_EQ(roof->backRidgeInset, 0.5f);
}

TEST_F(RoofTest, AnEndWallWithoutABottomEdgeUsesFixedCoordinates) {
  auto roof = Roof();
  auto& line = *roof->SlopeChangeLines[0];
  line.DrawHouseEnd = true;
  // Both back corners pulled in to the middle: the wall's bottom edge has no length.
  line.backLeftOffset = {-2, 0, 0};
  line.backRightOffset = {-2, 0, 0};
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("Out")), 4u);
  const size_t first = b.uvs.size() - 8;
  EXPECT_EQ(b.uvs[first], Vector2(0, 0));
  EXPECT_EQ(b.uvs[first + 1], Vector2(1, 1));
  EXPECT_EQ(b.uvs[first + 4], Vector2(1, 1));
}

TEST_F(RoofTest, NoLinesNoVerticesAndAThousandLinesBuild) {
  Roof(0);
  EXPECT_TRUE(Build().vertices.empty());
  house->roofList.clear();
  auto tall = Roof(1000);
  for (size_t i = 0; i < tall->SlopeChangeLines.size(); ++i)
    tall->SlopeChangeLines[i]->Height = 0.001f * static_cast<float>(i);
  EXPECT_FALSE(Build().vertices.empty());
}

TEST_F(RoofTest, ABaseEdgeWithoutLengthIsLeftOut) {
  auto roof = Roof();
  roof->RightPoint = roof->LeftPoint;
  EXPECT_TRUE(Build().vertices.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without length"), 1u);
}

}  // namespace
}  // namespace Quorvanta::Tests
