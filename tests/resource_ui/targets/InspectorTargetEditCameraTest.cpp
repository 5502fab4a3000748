// Authoring of inspection targets with the free camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/serial/FieldJson.h"
#include "navigation/inspection/InspectionData.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogAlert.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::UIRootLoader;
using ViewHandling::InspectionData;
using ViewHandling::InspectionTarget;
using ViewHandling::InspectorTargetEditCamera;

// Checks how inspection targets travel between their stored JSON records, the edit camera and the
// inspector. The loader keeps one record per target name; opening the tool turns the records into
// target objects over a few frames, and creating, renaming or deleting a target changes the
// records at once. Closing hands the edited list to the inspector controller. Open only starts the
// loading, so a test that works on targets must first wait until the tool is active, which
// OpenTool does.
class InspectorTargetEditCameraTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LogIn(true);
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    inspector =
        engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectorController>();
    auto* object = engine::SceneObject::Create("Camera");
    object->AddComponent<engine::Camera>();
    // This camera has no rig above it, so opening and closing are exercised here without a parent
    // to leave or return to.
    object->transform()->position(engine::Vector3(0, 1, -2));
    tool = object->AddComponent<InspectorTargetEditCamera>();
  }
  void TearDown() override {
    WebPlatform::UserBridge::user() = std::make_shared<WebPlatform::User>();
    EngineTest::TearDown();
  }
  // Replaces the whole user. With `admin` false there is still a login with a member and a role,
  // just without the permission, so a refusal can only come from the missing permission.
  static void LogIn(bool admin) {
    auto user = std::make_shared<WebPlatform::User>("Author", "token");
    user->member = std::make_shared<WebPlatform::Member>();
    user->member->role = std::make_shared<WebPlatform::Role>();
    if (admin) user->member->role->permissions = {"SceneCreate"};
    WebPlatform::UserBridge::user() = user;
  }
  // Opens the tool and runs the frames in which it loads the stored targets.
  bool OpenTool() {
    // False means either that Open refused or that loading did not finish within five frames;
    // callers assert on it before touching any targets.
    if (!tool->Open()) return false;
    for (int frame = 0; frame < 5 && !tool->active; ++frame)
      engine::Player::Frame();
    return tool->active;
  }
  // Returns from the first pass of the loop, so it gives the title of whichever alert is found
  // first, or an empty string when there is none.
  static std::string AlertTitle() {
    for (const UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>())
      return alert->titleText;
    return "";
  }
  // A missing record fails the test but does not stop it, since gtest's fatal asserts cannot be
  // used in a function that returns a value. The caller then goes on with a default record, as it
  // also does when the JSON cannot be read.
  InspectionData Stored(const std::string& name) const {
    auto json = loader->GetInspectionTargetAdminDataJson(name);
    EXPECT_TRUE(json) << name;
    return json ? engine::FieldJson::FromJson<InspectionData>(*json).value_or(InspectionData{})
                : InspectionData{};
  }
  UIRootLoader* loader = nullptr;
  ViewHandling::InspectorController* inspector = nullptr;
  InspectorTargetEditCamera* tool = nullptr;
};

TEST_F(InspectorTargetEditCameraTest, OnlyALoggedInAdminOpensTheTool) {
  LogIn(false);
  EXPECT_FALSE(tool->Open());
  EXPECT_FALSE(tool->active);
  LogIn(true);
  // Stored before opening, so that there is something to load and the state between Open and
  // active can be observed.
  loader->UpdateInspectionTargetAdminData(
      "Stored", engine::FieldJson::ToJson(InspectionData{"Stored", {0, 0, 1}, {}, 0.5f, 0.6f}));
  EXPECT_TRUE(tool->Open());
  EXPECT_FALSE(tool->active) << "the stored targets load first";
  EXPECT_EQ(AlertTitle(), "Loading Inspection Targets");
  EXPECT_TRUE(tool->inspectionTargets.empty()) << "made a frame after the alert shows";
  // Written out instead of calling OpenTool, because Open has already run and the checks above
  // look at the state before the first frame.
  for (int frame = 0; frame < 5 && !tool->active; ++frame)
    engine::Player::Frame();
  EXPECT_TRUE(tool->active);
  EXPECT_EQ(tool->inspectionTargets.size(), 1u);
  EXPECT_TRUE(tool->workingObject);
}

TEST_F(InspectorTargetEditCameraTest, AClosingWhileLoadingStopsTheOpening) {
  loader->UpdateInspectionTargetAdminData(
      "Stored", engine::FieldJson::ToJson(InspectionData{"Stored", {0, 0, 1}, {}, 0.5f, 0.6f}));
  ASSERT_TRUE(tool->Open());
  ASSERT_TRUE(tool->loading());
  // Closed before any frame has run, while the alert is up and the stored target has not been
  // made.
  tool->Close();
  // Enough frames for a load that was not stopped to make its target and activate the tool, which
  // the checks below would catch.
  engine::Player::Run(3);
  EXPECT_FALSE(tool->active);
  EXPECT_FALSE(tool->loading());
  EXPECT_FALSE(tool->workingObject);
  EXPECT_TRUE(engine::FindObjectsOfType<InspectionTarget>().empty()) << "no stored target made";
  EXPECT_TRUE(OpenTool()) << "a later opening starts afresh";
  // One target, not two: nothing from the abandoned opening is added to the new one.
  EXPECT_EQ(tool->inspectionTargets.size(), 1u);
}

TEST_F(InspectorTargetEditCameraTest, NewTargetsGetNamesOfTheirOwnAndEachKeepsItsRecord) {
  ASSERT_TRUE(OpenTool());
  InspectionTarget* first = tool->CreateInspectionTarget();
  // Moves the centre between the first two creations, so that their records differ and a mix-up
  // shows: the second must hold x 3.
  tool->PlaceCenter(engine::Vector3(3, 0, 0));
  InspectionTarget* second = tool->CreateInspectionTarget();
  InspectionTarget* third = tool->CreateInspectionTarget();
  EXPECT_EQ(first->LocationName, "Inspection Target");
  EXPECT_EQ(second->LocationName, "Inspection Target 2");
  EXPECT_EQ(third->LocationName, "Inspection Target 3");
  // Counted with the tool still open: a record is written when its target is created, not when the
  // tool closes.
  EXPECT_EQ(loader->inspectionTargetAdminDatas.size(), 3u);
  EXPECT_FLOAT_EQ(Stored("Inspection Target").center.x, first->transform()->position().x);
  EXPECT_FLOAT_EQ(Stored("Inspection Target 2").center.x, 3.0f);
  EXPECT_EQ(tool->currentSelection.get(), third);
}

TEST_F(InspectorTargetEditCameraTest, ARenameKeepsTheGeometryAndAUsedNameIsRefused) {
  ASSERT_TRUE(OpenTool());
  // Each axis gets a different value other than zero, so a rename that dropped or swapped
  // coordinates would show.
  tool->PlaceCenter(engine::Vector3(1, 2, 3));
  InspectionTarget* first = tool->CreateInspectionTarget();
  InspectionTarget* second = tool->CreateInspectionTarget();
  // Read before the rename, because the record can no longer be found under its old name
  // afterwards.
  const InspectionData before = Stored("Inspection Target");
  ASSERT_TRUE(tool->RenameInspectionTarget(first, "Panel"));
  EXPECT_FALSE(loader->GetInspectionTargetAdminDataJson("Inspection Target"));
  const InspectionData after = Stored("Panel");
  EXPECT_EQ(after.name, "Panel");
  EXPECT_EQ(after.center, before.center);
  EXPECT_EQ(after.angle, before.angle);
  EXPECT_FLOAT_EQ(after.distance, before.distance);
  EXPECT_FLOAT_EQ(after.maxDistance, before.maxDistance);

  // "Panel" now belongs to the first target. The refusal has to leave the second target's name as
  // well as both records as they were.
  EXPECT_FALSE(tool->RenameInspectionTarget(second, "Panel"));
  EXPECT_EQ(second->LocationName, "Inspection Target 2");
  EXPECT_EQ(Stored("Panel").center, before.center) << "the other record is not overwritten";
  // Still one record per target: the rename moved its record instead of adding another, and the
  // refused one added none.
  EXPECT_EQ(loader->inspectionTargetAdminDatas.size(), 2u);
}

TEST_F(InspectorTargetEditCameraTest, AQuickMiddleClickOnNothingLeavesTheView) {
  ASSERT_TRUE(OpenTool());
  // Puts the camera in its place behind the centre now, so that the pose noted below is already
  // the settled one.
  tool->PlaceCamera();
  const engine::Vector3 center = tool->centerPoint();
  const engine::Vector3 camera = tool->transform()->position();
  tool->CenterOnScreenPoint(engine::Vector2(10, 10));
  EXPECT_EQ(tool->centerPoint(), center);
  EXPECT_EQ(tool->transform()->position(), camera);
}

TEST_F(InspectorTargetEditCameraTest, AfterClosingTheInspectorHoldsExactlyTheEditedTargets) {
  // In the inspector's list but without a stored record, so the tool does not load it and it must
  // be gone from the list after closing.
  auto* own = engine::SceneObject::Create("Scene target")->AddComponent<InspectionTarget>();
  inspector->InspectorObjectList = {engine::Ref<InspectionTarget>(own)};
  loader->UpdateInspectionTargetAdminData(
      "Stored", engine::FieldJson::ToJson(InspectionData{"Stored", {0, 0, 1}, {}, 0.5f, 0.6f}));
  ASSERT_TRUE(OpenTool());
  ASSERT_EQ(tool->inspectionTargets.size(), 1u);
  EXPECT_EQ(tool->inspectionTargets[0]->LocationName, "Stored");
  // The record's fourth value, its distance, becomes the target's start distance.
  EXPECT_FLOAT_EQ(tool->inspectionTargets[0]->StartDistance, 0.5f);
  InspectionTarget* made = tool->CreateInspectionTarget();
  // The loaded target is at index 0 and `made` behind it, so this removes the stored one and
  // leaves `made` as the only target.
  tool->DeleteInspectionTarget(tool->inspectionTargets[0].get());
  tool->Close();
  EXPECT_FALSE(tool->active);
  // Three targets have been involved, and one remains: the scene's own was replaced with the list
  // and the stored one was deleted.
  ASSERT_EQ(inspector->InspectorObjectList.size(), 1u);
  EXPECT_EQ(inspector->InspectorObjectList[0].get(), made);
  EXPECT_FALSE(loader->GetInspectionTargetAdminDataJson("Stored"));
}

TEST_F(InspectorTargetEditCameraTest, EditModeAddsTheEditorBarButtonOnceAndItsClickOpensTheTool) {
  ASSERT_TRUE(UIRootLoader::SetEditMode(true));
  engine::Player::Frame();
  // Edit mode is already on. The second call must succeed too, yet not add the button again, which
  // the comparison of the whole text list shows.
  ASSERT_TRUE(UIRootLoader::SetEditMode(true));
  engine::Player::Frame();
  UI::SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->buttonTexts, (std::vector<std::string>{"Edit Inspection Targets"}));
  bar->buttons[0]->onClick.Invoke();
  // The click goes the same way as Open: it starts the loading, and the tool becomes active only
  // in the frames that follow.
  EXPECT_TRUE(tool->loading());
  engine::Player::Run(2);
  EXPECT_TRUE(tool->active);
  // No frame runs before the check, so leaving edit mode has to close the tool within the call
  // itself.
  UIRootLoader::SetEditMode(false);
  EXPECT_FALSE(tool->active) << "leaving edit mode closes the tool";
}

}  // namespace
}  // namespace Quorvanta::Tests
