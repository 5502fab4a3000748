// Staircases: steps laid back from the head, lips, closed sides or an underside.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "house/StairCase.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
namespace Maker = House::HouseMeshMaker;

class StairTest : public HouseTest {
 protected:
  // From (0, 0, 0) toward +z.
  std::shared_ptr<House::StairCase> Flight(float length, float depth, float height = 0.2f) {
    auto stair = std::make_shared<House::StairCase>();
    stair->UID = Next();
    stair->myProperty = property->UID;
    stair->endPoint = {0, 0, length};
    stair->stairDepth = depth;
    stair->stairHeight = height;
    stair->stairWidth = 1;
    house->StairCases.push_back(stair);
    return stair;
  }

  Buffers Build() {
    Prepare();
    Buffers b;
    Maker::GenerateStairMesh(house->StairCases, b.triangles, b.vertices, b.uvs);
    EXPECT_EQ(b.uvs.size(), b.vertices.size());
    return b;
  }
};

TEST_F(StairTest, AFlightOfOneMetreInStepsOf30cmHasThreeSteps) {
  Flight(1.0f, 0.3f);
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("Top")), 3u * 2);
  EXPECT_EQ(b.Triangles(Mat("Out")), 3u * 2);
  EXPECT_EQ(b.Triangles(Mat("Cap")), 3u * 2);
  EXPECT_EQ(b.Triangles(Mat("In")), 2u);
  // The first tread's near edge (its first vertex) stands 0.1 from the foot, one rise up;
  // the last tread ends at the head.
  EXPECT_NEAR(b.vertices[0].z, 0.1f, 1e-5f);
  EXPECT_NEAR(b.vertices[0].y, 0.2f, 1e-5f);
  const size_t lastTread = 2 * 14;
  EXPECT_NEAR(b.vertices[lastTread + 2].z, 1.0f, 1e-5f);
  EXPECT_NEAR(b.vertices[lastTread + 2].y, 0.6f, 1e-5f);
}

TEST_F(StairTest, StepCountsAndShapes) {
  struct Case {
    const char* what;
    float length;
    float overhang;
    bool sides;
    size_t vertices;
  };
  const Case cases[] = {
      {"shorter than a step: a degenerate underside", 0.2f, 0, false, 4},
      {"shorter than a step, closed sides", 0.2f, 0, true, 6},
      {"negative lip: risers and sides only", 0.6f, -0.1f, false, 2 * 10 + 4},
      {"lipped treads", 0.6f, 0.05f, false, 2 * (10 + 24) + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    house->StairCases.clear();
    auto stair = Flight(c.length, 0.3f);
    stair->LipOverhang = c.overhang;
    stair->fillInSides = c.sides;
    EXPECT_EQ(Build().vertices.size(), c.vertices);
  }
}

TEST_F(StairTest, FourStepsOf20cmPutTheHead80cmUp) {
  Flight(1.2f, 0.3f);
  const Buffers b = Build();
  // The underside's upper edge, last of all.
  EXPECT_NEAR(b.vertices.back().y, 0.8f, 1e-5f);
  EXPECT_NEAR(b.vertices.back().z, 1.2f, 1e-5f);
}

TEST_F(StairTest, ADuplicateDropsTheLips) {
  auto stair = Flight(1, 0.3f);
  stair->LipOverhang = 0.05f;
  stair->LipHeight = 0.03f;
  auto copy = stair->duplicateStairCase();
  EXPECT_FLOAT_EQ(copy->LipOverhang, 0.0f);
  EXPECT_FLOAT_EQ(copy->LipHeight, 0.01f);
  EXPECT_EQ(copy->UID, 0);
  EXPECT_EQ(copy->endPoint, stair->endPoint);
}

TEST_F(StairTest, DepthsNotAboveZeroAreSkippedAndTheLoadFinishes) {
  house->houseJson = R"({"UID":9,
      "propertyList":{"9":{"UID":9,"TopMaterial":"Top","InteriorMaterial":"In"}},
      "stairs":[
      {"UID":1,"endPoint":{"x":0,"y":0,"z":2},"stairHeight":0.2,"stairDepth":-1,"stairWidth":1},
      {"UID":2,"endPoint":{"x":0,"y":0,"z":2},"stairHeight":0.2,"stairDepth":0,"stairWidth":1},
      {"UID":3,"endPoint":{"x":0,"y":0,"z":2},"stairHeight":0.2,"stairDepth":-0.3,"stairWidth":1},
      {"UID":4,"endPoint":{"x":0,"y":0,"z":1},"stairHeight":0.2,"stairDepth":0.5,"stairWidth":1}]})";
  const auto started = std::chrono::steady_clock::now();
  house->OnJsonLoaded();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not above 0"), 3u);
  EXPECT_EQ(house->StairCases.size(), 4u);
  // The good flight is drawn: two steps.
  const engine::Mesh* mesh = object->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->vertexCount(), 0);
}

TEST_F(StairTest, AFlightOfMoreThan10000StepsIsCapped) {
  Flight(100000.0f, 0.001f, 0.0f);
  const Buffers b = Build();
  EXPECT_EQ(b.Triangles(Mat("Top")), 10000u * 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "10000 steps"), 1u);
}

}  // namespace
}  // namespace Quorvanta::Tests
