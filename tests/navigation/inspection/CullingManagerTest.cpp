/*
 * Checks how culling areas move a group's objects between layers as the main camera moves. The
 * fixture sets up a camera, one object with a child, and an area that culls while the camera is
 * inside it. Tests move the camera, run a frame and read the area's state and the object's layer.
 * The manager evaluates only when the camera has moved, and its list of areas lives until the
 * scenario's exit callbacks run.
 */
#include <gtest/gtest.h>

#include "core/ScenarioStages.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "navigation/inspection/CullingArea.h"
#include "navigation/inspection/CullingGroup.h"
#include "navigation/inspection/CullingManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// What leaving a scenario does with the persistent exit list: run it, then empty it.
void LeaveScenario() {
  for (const auto& callback : ScenarioStages::persistentExitCallbacks())
    callback();
  Json::JsonLoaderObject::Reset();
}

// A main camera at the origin and an area around (10, 0, 0), 2 units wide, whose group
// holds the object "Duct".
class CullingManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->tag("MainCamera");
    camera = eye->AddComponent<engine::Camera>();
    duct = SceneObject::Create("Duct");
    // The child shows how far a layer change reaches: it stays on layer 0 while its parent is
    // moved to 19.
    SceneObject::Create("Duct vent", duct->transform());
    group = SceneObject::Create("Group")->AddComponent<CullingGroup>();
    group->objectsToCull = {duct};
    area = MakeArea(CullingArea::Type::CullWhenInArea, Vector3(10.0f, 0.0f, 0.0f));
    Player::Run(1);
  }
  CullingArea* MakeArea(CullingArea::Type type, Vector3 at) {
    SceneObject* object = SceneObject::Create("Area");
    object->transform()->position(at);
    auto* made = object->AddComponent<CullingArea>();
    // The area is filled in after AddComponent but before any frame, so the caller has to run one
    // for it to be taken up complete.
    made->type = type;
    made->groups = {group};
    OcclusionShape box;
    // Full side lengths: 2 gives 1 unit each way, so the fixture's box spans 9 to 11 on x and -1
    // to 1 on y and z.
    box.x = box.y = box.z = 2.0f;
    made->shapes = {box};
    return made;
  }
  void MoveCamera(Vector3 to) {
    camera->transform()->position(to);
    // The move takes effect on culling in this frame, not when the position is set.
    Player::Run(1);
  }
  engine::Camera* camera = nullptr;
  SceneObject* duct = nullptr;
  CullingGroup* group = nullptr;
  CullingArea* area = nullptr;
};

TEST_F(CullingManagerTest, EnteringAnAreaMovesItsObjectsToLayerNineteenAndLeavingBackToZero) {
  MoveCamera(Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_TRUE(area->isCulled());
  EXPECT_EQ(duct->layer(), 19);
  EXPECT_EQ(duct->transform()->GetChild(0)->sceneObject()->layer(), 0);
  MoveCamera(Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(area->isCulled());
  EXPECT_EQ(duct->layer(), 0);
}

TEST_F(CullingManagerTest, AnAreaThatCullsOutsideHidesUntilTheCameraIsIn) {
  // Shares the fixture's group with the first area, so the checks read this area's own state and
  // not the layer of the duct.
  CullingArea* outside = MakeArea(CullingArea::Type::CullWhenOutsideArea, Vector3(-10, 0, 0));
  Player::Run(1);
  // A real move is needed here, as a camera resting at the origin evaluates nothing.
  MoveCamera(Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(outside->isCulled());
  MoveCamera(Vector3(-10.0f, 0.0f, 0.0f));
  EXPECT_FALSE(outside->isCulled());
}

TEST_F(CullingManagerTest, AStillCameraAndOneStillAtTheOriginEvaluateNothing) {
  // Layer 5 is a marker: culling writes 19 and showing writes 0, so a 5 that remains means neither
  // happened.
  duct->layer(5);
  area->shapes.clear();
  // Outside type and no shapes would cull at the first evaluation, so an area still not culled
  // after three frames proves that none took place.
  area->type = CullingArea::Type::CullWhenOutsideArea;
  Player::Run(3);
  EXPECT_FALSE(area->isCulled());
  EXPECT_EQ(duct->layer(), 5);
  // Moving evaluates; an area without shapes is outside.
  MoveCamera(Vector3(0.5f, 0.0f, 0.0f));
  EXPECT_TRUE(area->isCulled());
  // Marked again after the evaluation: while the camera rests the manager does not rewrite the
  // layer, even for an area that is culled.
  duct->layer(5);
  Player::Run(3);
  EXPECT_EQ(duct->layer(), 5);
}

TEST_F(CullingManagerTest, APointOnTheSurfaceIsInsideAndAMovedAreaKeepsItsFirstBox) {
  OcclusionShape& box = area->shapes.front();
  // This is a corner of the box, at its limit on all three axes; the next point is 0.001 past the
  // x face.
  EXPECT_TRUE(box.PointInsideShape(area->transform(), Vector3(11.0f, 1.0f, -1.0f)));
  EXPECT_FALSE(box.PointInsideShape(area->transform(), Vector3(11.001f, 0.0f, 0.0f)));
  // The box was worked out before this move and is not worked out again: 10 still counts as
  // inside, and the area's new place at 50 does not.
  area->transform()->position(Vector3(50.0f, 0.0f, 0.0f));
  EXPECT_TRUE(box.PointInsideShape(area->transform(), Vector3(10.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(box.PointInsideShape(area->transform(), Vector3(50.0f, 0.0f, 0.0f)));
}

TEST_F(CullingManagerTest, LeavingTheScenarioForgetsItsAreasAndDestroyedOnesAreSkipped) {
  CullingManager* manager = CullingManager::Instance();
  ASSERT_EQ(manager->allAreas.size(), 1u);
  // Destroyed without telling the manager, then the camera enters the place where it stood. The
  // duct must stay on layer 0 and the frame must run through.
  engine::Object::DestroyImmediate(area->sceneObject());
  MoveCamera(Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(duct->layer(), 0);

  LeaveScenario();
  EXPECT_TRUE(manager->allAreas.empty());
  // The next scenario's first area registers the cleanup again.
  CullingArea* next = MakeArea(CullingArea::Type::CullWhenInArea, Vector3(0, 0, 0));
  Player::Run(1);
  EXPECT_EQ(manager->allAreas.size(), 1u);
  // The first exit emptied the callback list, so this one clears the areas only if the new area
  // registered the cleanup anew.
  LeaveScenario();
  EXPECT_TRUE(manager->allAreas.empty());
  EXPECT_NE(next, nullptr);
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
