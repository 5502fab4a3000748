/*
 * Tests the controller that lists the targets below it and passes a choice by index on to the
 * camera, and the tab buttons that ask for a camera offset. The fixture nests one target in
 * another, so choosing the inner one has to pass through the outer one first. The inspector is
 * added by each test that needs it and picks up its targets at start, which makes the moment of
 * the first frame part of what is tested.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/events/EventData.h"
#include "interaction/SimpleAction.h"
#include "navigation/inspection/InspectorButtons.h"
#include "navigation/inspection/InspectorController.h"
#include "tests/navigation/inspection/InspectionTestSupport.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// "Furnace" (the fixture's target) with the target "Control board" under it, both below
// the inspector "Targets"; a cover that counts its openings.
class InspectorControllerTest : public InspectionFixture {
 protected:
  void SetUp() override {
    InspectionFixture::SetUp();
    root = SceneObject::Create("Targets");
    target->transform()->SetParent(root->transform());
    board = Target("Control board", Vector3(0.0f, 1.0f, 0.5f));
    board->transform()->SetParent(target->transform());
    // The board's first child, with a collider of its own; a test follows how that collider is
    // switched off and on again.
    SceneObject* knob = SceneObject::Create("Knob", board->transform());
    knob->AddComponent<engine::BoxCollider>();
    cover = SceneObject::Create("Cover")->AddComponent<InteractionSystem::SimpleAction>();
    Player::Run(1);
    // After the cover's own start, which sets its action.
    cover->isOn = true;
    cover->action = [this] { ++opened; };
  }
  // Runs no frame, so the caller can still set fields or make a choice before the inspector
  // starts.
  InspectorController* MakeInspector() {
    auto* inspector = root->AddComponent<InspectorController>();
    inspector->covers = {cover};
    return inspector;
  }
  SceneObject* root = nullptr;
  InspectionTarget* board = nullptr;
  InteractionSystem::SimpleAction* cover = nullptr;
  int opened = 0;
};

TEST_F(InspectorControllerTest, AtStartItListsTheTargetsBelowItInHierarchyOrder) {
  InspectorController* inspector = MakeInspector();
  Player::Run(1);
  // The knob lies below the inspector too but is no target, so the list holds two entries: the
  // parent at 0 and its child at 1.
  ASSERT_EQ(inspector->InspectorObjectList.size(), 2u);
  EXPECT_EQ(inspector->GetInspectionTargetAt(0), target);
  EXPECT_EQ(inspector->GetInspectionTargetAt(1), board);
  // -1 and 2 are the nearest indices on either side of the valid range 0 to 1.
  for (int index : {-1, 2, 50})
    EXPECT_EQ(inspector->GetInspectionTargetAt(index), nullptr) << index;
}

TEST_F(InspectorControllerTest, AChoiceBeforeStartIsMadeAtStartWithItsCover) {
  InspectorController* inspector = MakeInspector();
  // The first number picks the cover and the second the target. Before start the choice is only
  // remembered, so the cover is still unopened on the next line.
  inspector->SetInspectorObject(0, 0);
  EXPECT_EQ(opened, 0);
  Player::Run(1);
  EXPECT_EQ(inspector->CurrentInspectorObject.get(), target);
  EXPECT_GE(opened, 1);
  Player::RunUntil([this] { return camera->orbitActive(); }, 120);
  EXPECT_EQ(camera->InspectorObject(), target);
}

TEST_F(InspectorControllerTest, AChildTargetIsReachedThroughItsParentOnceTheParentHasArrived) {
  InspectorController* inspector = MakeInspector();
  Player::Run(1);
  // -1 stands for no cover. Target 1 is the board, whose parent is the furnace, so the camera is
  // sent to the furnace first.
  inspector->SetInspectorObject(-1, 1);
  EXPECT_EQ(inspector->CurrentParent.get(), target);
  EXPECT_EQ(camera->InspectorObject(), target);
  // Allows twice the usual number of frames, since the flight to the parent has to end before the
  // board is chosen.
  Player::RunUntil([this] { return camera->InspectorObject() == board; }, 240);
  EXPECT_EQ(camera->InspectorObject(), board);
  EXPECT_EQ(events.front(), "InspectionStarted");
  // While the board is the chosen target, the collider of the knob below it is switched off.
  EXPECT_FALSE(board->transform()
                   ->GetChild(0)
                   ->sceneObject()
                   ->GetComponent<engine::BoxCollider>()
                   ->enabled());

  // Waits for the second flight to end, so that the next choice is made from a settled view.
  Player::RunUntil([this] { return camera->orbitActive(); }, 120);
  // Going back to the furnace turns the knob's collider on again at once, with no frame in
  // between.
  inspector->SetInspectorObject(-1, 0);
  EXPECT_TRUE(board->transform()
                  ->GetChild(0)
                  ->sceneObject()
                  ->GetComponent<engine::BoxCollider>()
                  ->enabled());
}

TEST_F(InspectorControllerTest, IndicesOutsideTheListsDoNothing) {
  InspectorController* inspector = MakeInspector();
  SceneObject* marker = SceneObject::Create("Marker");
  marker->transform()->position(Vector3(5.0f, 5.0f, 5.0f));
  inspector->ButtonHighlight = marker;
  SceneObject* button = SceneObject::Create("Button");
  button->transform()->position(Vector3(100.0f, 50.0f, 7.0f));
  inspector->TeleportButtons = {button->transform()};
  Player::Run(1);

  // There are two targets, one cover and one button, so these indices miss all of the lists, below
  // zero as well as past the end.
  for (int index : {-1, -7, 2, 9}) {
    inspector->SetInspectorObject(index);
    // The cover index 0 is valid here; the cover must stay closed all the same, because the target
    // index is not.
    inspector->SetInspectorObject(0, index);
    inspector->UpdateButtonHighlight(index);
    inspector->SetInspectorObjectToPersistentJumpLink(index);
  }
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(marker->transform()->position(), Vector3(5.0f, 5.0f, 5.0f));

  inspector->UpdateButtonHighlight(0);
  // The marker lands 26 to the right of the button and 10 below it, with z set to 0: (100, 50, 7)
  // becomes (126, 40, 0).
  EXPECT_EQ(marker->transform()->position(), Vector3(126.0f, 40.0f, 0.0f));
}

TEST_F(InspectorControllerTest, ATabOnTheLeftAsksForMinusOneThenPlusOne) {
  std::vector<int> offsets;
  Utilities::EventController::Instance()->Subscribe(
      "ChangeCameraOffset", engine::Delegate<std::any>([&offsets](std::any payload) {
        // The cast throws if the payload is anything but an int, so the payload's type is checked
        // as well.
        offsets.push_back(std::any_cast<int>(payload));
      }));
  auto* tab = SceneObject::Create("Tab")->AddComponent<TabButton>();
  tab->tabScreenSide = TabButton::tabSide::left;
  // This local hides the fixture's counter of the same name.
  auto* opened = SceneObject::Create("Open tab")->AddComponent<TabButton>();
  opened->tabScreenSide = TabButton::tabSide::right;
  opened->tabStartsOpen = true;
  Player::Run(1);
  engine::PointerEventData click;
  tab->OnPointerClick(click);
  tab->OnPointerClick(click);
  opened->OnPointerClick(click);
  // The closed left tab asks for -1 as it opens and +1 as it closes. The right tab starts open, so
  // its first click closes it, and on that side closing asks for -1.
  EXPECT_EQ(offsets, (std::vector<int>{-1, 1, -1}));
  EXPECT_EQ(camera->Offset, -1);
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
