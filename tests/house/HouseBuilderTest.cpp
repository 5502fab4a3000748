// The builder's frame: states and input, levels, snapping and the axis lock.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "house/builder/EditorHouseController.h"
#include "house/builder/LayFloorsState.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/builder/ModPlaceWallState.h"
#include "house/builder/SnapToMesh.h"
#include "house/builder/VectorExtension.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
using House::AxisType;

// Records what the proxy hands it.
class RecordingState : public House::ModDefaultState {
 public:
  // The vector belongs to the test and has to outlive the state, because "exit" is still written
  // through this pointer while the proxy lets go of the state.
  explicit RecordingState(std::vector<std::string>* calls) : calls_(calls) {}
  bool MouseHover(const engine::Ray&) override { return note("hover"); }
  bool ClickDown(int, const engine::Ray&) override { return note("down"); }
  bool ClickUp(int, const engine::Ray&) override { return note("up"); }
  void EnterState() override { note("enter"); }
  void ExitState() override { note("exit"); }
  void Space() override { note("space"); }

 private:
  // Returns false so that the three mouse handlers can record and answer in one expression; the
  // void handlers drop the result.
  bool note(const char* what) {
    calls_->push_back(what);
    return false;
  }
  std::vector<std::string>* calls_;
};

class HouseBuilderTest : public HouseTest {
 protected:
  // The base SetUp has to run first: it creates `object`, to which both components are attached.
  void SetUp() override {
    HouseTest::SetUp();
    object->AddComponent<House::EditorHouseController>();
    proxy = object->AddComponent<House::ModHsEditProxy>();
  }
  House::ModHsEditProxy* proxy = nullptr;
};

// Sends the same input twice, first outside edit mode and then inside, and compares the full call
// list. An extra, lost or reordered call therefore fails the test as well.
TEST_F(HouseBuilderTest, InputReachesTheStateOnlyInEditMode) {
  std::vector<std::string> calls;
  proxy->changeState(std::make_unique<RecordingState>(&calls));
  const engine::Ray ray({0, 1, 0}, {0, -1, 0});
  proxy->HoverMouseOver(ray);
  proxy->buttonDown(0, ray);
  proxy->buttonUp(0, ray);
  // Entering a state does not depend on edit mode, so "enter" is there while the three mouse calls
  // before it left no trace.
  EXPECT_EQ(calls, std::vector<std::string>{"enter"});
  proxy->EnterEditMode();
  EXPECT_TRUE(object->GetComponent<House::EditorHouseController>()->inEditMode);
  proxy->HoverMouseOver(ray);
  proxy->buttonDown(0, ray);
  proxy->buttonUp(1, ray);
  proxy->space();
  // Replacing the recorder is what produces "exit". The new state is a plain default one, so
  // nothing more is recorded after it.
  proxy->changeState(std::make_unique<House::ModDefaultState>());
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "hover", "down", "up", "space", "exit"}));
  proxy->ExitEditMode();
  EXPECT_FALSE(object->GetComponent<House::EditorHouseController>()->inEditMode);
}

TEST_F(HouseBuilderTest, CurrentLevelAndPropertyFallBackToTheFirst) {
  auto upper = std::make_shared<House::Level>();
  upper->name = "L2";
  house->LevelList.Add("L2", upper);
  // Runs after "L2" was added, so that the links are made with both levels in place.
  Prepare();
  EXPECT_EQ(proxy->getCurrentLevel()->name, "L1");
  EXPECT_EQ(proxy->getCurrentSecondLevel()->name, "L2");
  proxy->currentLevel = "L2";
  EXPECT_EQ(proxy->getCurrentLevel(), upper);
  // Setting currentLevel changes the level that is returned, but the property is still the
  // fixture's only one. After the lookup its UID is in currentPropertyID, and recompile puts that
  // field back to -1.
  EXPECT_EQ(proxy->getCurrentProperty(), property);
  EXPECT_EQ(proxy->currentPropertyID, property->UID);
  proxy->recompile();
  EXPECT_EQ(proxy->currentPropertyID, -1);
  proxy->InteractAllLevels();
  EXPECT_EQ(proxy->interactableLevels, (std::vector<std::string>{"L1", "L2", ""}));
}

// The point (1.1, 0, 2.25) is 0.1 off corner a in x and 0.25 off corner b in z. With a first, x
// snaps to 1 and z stays 2.25; with b first, z snaps to 2 and x still snaps to 1. The result thus
// depends on the order of the corners, and code that reorders cornerList would change where points
// land.
TEST_F(HouseBuilderTest, GridSnapAlignsByCornerOrder) {
  struct Case {
    bool nearFirst;
    Vector3 expected;
  };
  for (const Case& c : {Case{true, {1.0f, 0, 2.25f}}, Case{false, {1.0f, 0, 2.0f}}}) {
    // Without this the second round would also see the two corners of the first, and their order
    // would decide the result.
    house->cornerList.Clear();
    const Vector3 a(1.0f, 0, 5.0f);
    const Vector3 b(7.0f, 0, 2.0f);
    Corner(c.nearFirst ? a : b);
    Corner(c.nearFirst ? b : a);
    Prepare();
    const Vector3 got = proxy->SnapToPointGrid({1.1f, 0, 2.25f}, "L1", false);
    // The streamed flag tells which of the two corner orders failed.
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.nearFirst;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.nearFirst;
  }
}

// Both out-parameters are reused between the calls, so the test also shows that a hit on one kind
// clears the other: the first call gives a corner and no segment, the second a segment and no
// corner.
TEST_F(HouseBuilderTest, APointNearASegmentsStartSnapsToThatCorner) {
  auto a = Corner({0, 0, 0});
  auto b = Corner({4, 0, 0});
  Seg(*a, *b, "L1");
  Prepare();
  std::shared_ptr<House::Corner> corner;
  std::shared_ptr<House::Segment> segment;
  // The point is about 0.32 from the corner and only 0.25 from the segment's line, yet the corner
  // wins.
  EXPECT_EQ(proxy->snapPoint({0.2f, 0, 0.25f}, "L1", &corner, &segment), a->position);
  EXPECT_EQ(corner, a);
  EXPECT_EQ(segment, nullptr);
  // Halfway along, both corners are 2 or more away, so the point drops straight onto the segment:
  // z goes from 0.25 to 0 and x stays 2.
  const Vector3 middle = proxy->snapPoint({2, 0, 0.25f}, "L1", &corner, &segment);
  EXPECT_EQ(middle, Vector3(2, 0, 0));
  EXPECT_NE(segment, nullptr);
  EXPECT_EQ(corner, nullptr);
}

// The offsets are 0.2 in x and 0.1 in z. The smaller one wins, so isX turns false and the distance
// is 0.1. Starting isX as true makes sure that the call really wrote it.
TEST_F(HouseBuilderTest, CardinalSnapPrefersTheSmallerOffset) {
  float distance = 0;
  bool isX = true;
  const Vector3 got = proxy->SnapToCardinal({0, 0, 0}, {0.2f, 0, 0.1f}, &distance, &isX);
  EXPECT_EQ(got, Vector3(0, 0, 0));
  EXPECT_FALSE(isX);
  EXPECT_FLOAT_EQ(distance, 0.1f);
  proxy->SnapToCardinal({0, 0, 0}, {1, 0, 1}, &distance, &isX);
  // With an offset of 1 on both axes the distance comes back as 999, which is no measured length;
  // callers have to compare it with a limit before using the result.
  EXPECT_FLOAT_EQ(distance, 999.0f);
}

// Adding Y to an unlocked proxy narrows editing to Y alone, and removing that last axis frees all
// three again rather than leaving none.
TEST_F(HouseBuilderTest, TheAxisLock) {
  proxy->AddEditAxis(AxisType::Y);
  EXPECT_FALSE(proxy->editAxis.X);
  EXPECT_TRUE(proxy->editAxis.Y);
  EXPECT_FALSE(proxy->editAxis.Z);
  EXPECT_EQ(proxy->ApplyAxisBinding({1, 2, 3}), Vector3(0, 2, 0));
  // With one vector the locked axes become 0. With two, the locked axes keep the first vector's
  // values and the free axis takes the second's, hence (1, 5, 3).
  EXPECT_EQ(proxy->ApplyAxisBinding({1, 2, 3}, {4, 5, 6}), Vector3(1, 5, 3));
  proxy->removeAxisBinding(AxisType::Y);
  EXPECT_TRUE(proxy->editAxis.X && proxy->editAxis.Y && proxy->editAxis.Z);
}

TEST_F(HouseBuilderTest, PickingAWallOrAFloorByItsMiddle) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  Prepare();
  std::shared_ptr<House::Surface> picked;
  // The wall is 0.2 thick around z = 0, so its near face lies at z = -0.1. The hit is reported at
  // z = 0, on the middle plane between the faces.
  EXPECT_EQ(proxy->snapSurface({{2, 1, -5}, {0, 0, 1}}, &picked), Vector3(2, 1, 0));
  EXPECT_EQ(picked, wall);
  // At height 3 the ray passes over the wall, which is 2 high. `picked` still holds the wall from
  // the call before, so the miss has to reset it.
  proxy->snapSurface({{2, 3, -5}, {0, 0, 1}}, &picked);
  EXPECT_EQ(picked, nullptr);
}

TEST_F(HouseBuilderTest, VectorsFromTextAndTextThatIsNotANumber) {
  // Blanks around a number are accepted, but a single component that is no number makes the whole
  // result empty. Three texts give a Vector3, two a Vector2.
  EXPECT_EQ(House::VectorExtension::Parse("1", "-2.5", " 3 "), Vector3(1, -2.5f, 3));
  EXPECT_EQ(House::VectorExtension::Parse("1", "x", "3"), std::nullopt);
  EXPECT_EQ(House::VectorExtension::Parse("", "2"), std::nullopt);
  EXPECT_EQ(House::VectorExtension::Parse("0.5", "2"), engine::Vector2(0.5f, 2));
  EXPECT_FLOAT_EQ(House::Vector3Extension::Max({1, 5, 3}), 5.0f);
  EXPECT_FLOAT_EQ(House::Vector3Extension::Min({1, 5, -3}), -3.0f);
}

// The type is a static member, read here through the class and not the proxy, so it is shared by
// all proxies and holds the state set last.
TEST_F(HouseBuilderTest, TheCurrentStateTypeFollowsChangeState) {
  proxy->changeState(std::make_unique<House::LayFloorsState>());
  EXPECT_EQ(House::ModHsEditProxy::currentStateType, typeid(House::LayFloorsState));
  proxy->changeState(std::make_unique<House::ModPlaceWallState>());
  EXPECT_EQ(House::ModHsEditProxy::currentStateType, typeid(House::ModPlaceWallState));
}

TEST_F(HouseBuilderTest, SnapToMeshDropsTransformsOntoTheNearestFace) {
  auto* ground = engine::SceneObject::Create("Ground");
  // The ground is raised by 1 while its triangle lies at local height 0, so a correct landing
  // height shows that the ground's transform was applied.
  ground->transform()->position({0, 1, 0});
  // Wound so that the normal points down: the first cast misses, the second hits.
  engine::Mesh* mesh = engine::Mesh::Create("ground");
  // The fourth vertex belongs to no triangle. Its height of 3 must not affect the result.
  mesh->vertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {40, 3, 40}});
  mesh->triangles({0, 1, 2});
  ground->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
  auto* above = engine::SceneObject::Create("Above");
  above->transform()->position({1, 5, 1});
  auto* flat = engine::SceneObject::Create("Flat");
  engine::Mesh* line = engine::Mesh::Create("line");
  line->vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  flat->AddComponent<engine::MeshFilter>()->sharedMesh(line);

  auto* snap = object->AddComponent<House::SnapToMesh>();
  snap->snapTo = ground;
  // The null entry checks that an empty slot in the list does not stop the snapping of the others.
  snap->toSnap = {above->transform(), nullptr};
  // The transform at (1, 5, 1) is above the triangle, since 1 + 1 is less than 4. It lands at
  // height 1 plus this offset, which is 1.1.
  snap->offset = 0.1f;
  snap->Snap();
  EXPECT_TRUE(Vector3::Distance(above->transform()->position(), {1, 1.1f, 1}) < 1e-5f);
  // Vertices on one line make no plane: the transform stays.
  snap->snapTo = flat;
  // Put back to its starting height, because the first Snap moved it; otherwise an unchanged
  // position would be compared with the wrong value.
  above->transform()->position({1, 5, 1});
  snap->Snap();
  EXPECT_EQ(above->transform()->position(), Vector3(1, 5, 1));
}

}  // namespace
}  // namespace Quorvanta::Tests
