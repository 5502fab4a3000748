/*
 * Checks when a placement bounds is listed with InteractionManager, what it offers a device and
 * how it reacts to placement, failure and destruction. A bounds with id 3 is listed under
 * "Placement3" after its first frame, provided it is external. EndInteract and SetFilter then take
 * it out of a list, put it back or move it to another one.
 */
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObjectController.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class ActionBoundsTest : public InteractionTest {
 protected:
  // The id and the external flag are set before a frame runs, because registration at start reads
  // them. The collider goes on first so that the bounds finds it.
  ActionBounds* Bounds(int32_t id, bool external = true) {
    engine::SceneObject* object = engine::SceneObject::Create("Socket");
    collider = object->AddComponent<engine::BoxCollider>();
    auto* bounds = object->AddComponent<ActionBounds>();
    bounds->boundsId = id;
    bounds->isExternal = external;
    return bounds;
  }
  engine::BoxCollider* collider = nullptr;
};

TEST_F(ActionBoundsTest, AnExternalBoundsRegistersUnderItsIdAndOffersOnePlacement) {
  ActionBounds* bounds = Bounds(3);
  engine::Player::Run(1);
  EXPECT_TRUE(Registered(bounds, "Placement3"));
  ASSERT_EQ(bounds->GetInteractionArgs().size(), 1u);
  EXPECT_EQ(bounds->GetInteractionArgs()[0]->type, Condition::Placement);
  ASSERT_EQ(bounds->DeviceSnapPoints()->size(), 1u);
  EXPECT_EQ((*bounds->DeviceSnapPoints())[0].get(), bounds->transform());
  // The bounds turns its collider into a trigger, so a carried part can enter it instead of
  // bumping against it.
  EXPECT_TRUE(collider->isTrigger);
  EXPECT_TRUE(bounds->IsInteractable());
  ASSERT_EQ(ActionObjectController::existingActionbounds().size(), 1u);
}

TEST_F(ActionBoundsTest, AnInternalBoundsNeverRegisters) {
  ActionBounds* bounds = Bounds(3, false);
  engine::Player::Run(1);
  // For an internal bounds a new filter changes only what DeviceSnapFilter reports.
  bounds->SetFilter("Tools");
  EXPECT_FALSE(Registered(bounds, "Placement3"));
  EXPECT_FALSE(Registered(bounds, "Tools"));
  EXPECT_EQ(bounds->DeviceSnapFilter(), "Tools");
}

TEST_F(ActionBoundsTest, HighlightRaisesOnlyForADeviceAndAsksForNoOutline) {
  ActionBounds* bounds = Bounds(1);
  int raised = 0;
  bounds->BoundsEvent.AddListener([&raised] { ++raised; });
  // Both calls return false, which tells the caller to draw no outline; the event is what differs.
  EXPECT_FALSE(bounds->Highlight(nullptr, true));
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(bounds->Highlight(&device, true));
  EXPECT_EQ(raised, 1);
}

TEST_F(ActionBoundsTest, APlacementTakesTheBoundsOutAndAFailurePutsThemBack) {
  ActionBounds* bounds = Bounds(2);
  engine::Player::Run(1);
  // 0 means the part was placed, so the slot is taken and leaves the list; -1 below means failure
  // and opens it again.
  bounds->EndInteract(&device, 0);
  EXPECT_FALSE(Registered(bounds, "Placement2"));
  bounds->EndInteract(&device, -1);
  EXPECT_TRUE(Registered(bounds, "Placement2"));
  bounds->SetFilter("Filter");
  EXPECT_FALSE(Registered(bounds, "Placement2")) << "a new filter leaves the old list";
  EXPECT_TRUE(Registered(bounds, "Filter"));
}

// The mesh collider keeps its default, non-convex shape, which physics can't use as a trigger.
TEST_F(ActionBoundsTest, ANonConvexMeshStaysSolidAndNoColliderIsNotInteractable) {
  engine::SceneObject* wall = engine::SceneObject::Create("Wall");
  auto* mesh = wall->AddComponent<engine::MeshCollider>();
  wall->AddComponent<ActionBounds>();
  EXPECT_FALSE(mesh->isTrigger);
  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<ActionBounds>();
  engine::Player::Run(1);
  EXPECT_FALSE(bare->IsInteractable());
}

TEST_F(ActionBoundsTest, ADestroyedBoundsLeavesTheRegistry) {
  ActionBounds* bounds = Bounds(5);
  engine::Player::Run(1);
  engine::Object::DestroyImmediate(bounds->sceneObject());
  // The list itself remains and is merely empty. The controller's own list keeps an entry that now
  // reads as null, so code walking it has to check each one.
  const auto* list = InteractionManager::FilteredList("Placement5");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(ActionObjectController::existingActionbounds()[0].get(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
