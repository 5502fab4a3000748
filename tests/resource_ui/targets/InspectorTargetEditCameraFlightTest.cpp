// The target camera's flight: the rig left and rejoined, keyboard and mouse flying, the
// tweened centring and the targets' cones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugShapes.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionData.h"
#include "navigation/inspection/InspectionTarget.h"
#include "platform/User.h"
#include "platform/UserBridge.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Player;
using engine::Vector3;
using ViewHandling::InspectionTarget;
using ViewHandling::InspectorTargetEditCamera;

// Drives the edit camera through engine frames with simulated keys, mouse and button clicks, and
// compares the poses that result. The fixture hangs the camera under a rig, and OpenTool runs
// frames until the tool is active. From then on keys, scrolling, CenterOn or the edit window
// change a working object and a distance, and the camera is placed that distance behind the
// object, facing the same way. The camera follows in a frame, not at the moment of the change, so
// a check of its new pose needs a frame first. Close hands the camera back to the rig, which it
// reaches by a tween.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f,
                const char* what = "") {
  SCOPED_TRACE(what);
  // The axes are compared as plain numbers with no wrapping of angles: 359.9995 against 0 degrees
  // would fail.
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class InspectorTargetEditCameraFlightTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Every frame counts as 0.05 s however fast the machine is, so 20 frames are one second. The
    // frame counts in the tests are reckoned from this step.
    engine::Time::UseVirtualClock(0.05);
    auto user = std::make_shared<WebPlatform::User>("Author", "token");
    user->member = std::make_shared<WebPlatform::Member>();
    user->member->role = std::make_shared<WebPlatform::Role>();
    // Open turns away a user whose role lacks this permission, and each test here begins with
    // OpenTool.
    user->member->role->permissions = {"SceneCreate"};
    WebPlatform::UserBridge::user() = user;
    engine::SceneObject::Create("Canvas")->AddComponent<UI::ResourceUI::UIRootLoader>();
    // A rig at (0, 1, 0) with its camera 2 behind it, looking along +z.
    rig = engine::SceneObject::Create("Rig");
    rig->transform()->position(Vector3(0, 1, 0));
    auto* camera = engine::SceneObject::Create("Camera", rig->transform());
    camera->AddComponent<engine::Camera>();
    camera->transform()->localPosition(Vector3(0, 0, -2));
    tool = camera->AddComponent<InspectorTargetEditCamera>();
    auto* inspection = rig->AddComponent<ViewHandling::InspectionController>();
    // Becomes the tool's distance from its working object on opening, so the expected positions
    // depend on it.
    inspection->Distance = 3.0f;
  }
  // Input state and the current user are static, so a key still held or the author's login would
  // otherwise reach the next test.
  void TearDown() override {
    Input::Reset();
    WebPlatform::UserBridge::user() = std::make_shared<WebPlatform::User>();
    EngineTest::TearDown();
  }
  // The key goes down before the first frame and up after the last, so exactly `frames` frames see
  // it held. No frame runs after the release; a caller that wants the axes to fall back must run
  // more.
  void Hold(KeyCode key, int frames) {
    Input::state().PressKey(key);
    Player::Run(frames);
    Input::state().ReleaseKey(key);
  }
  Vector3 Center() const { return tool->centerPoint(); }
  // Opens the tool and runs the frames in which it loads the stored targets.
  // The rig's easing of its camera is held meanwhile, so that the camera leaves the rig
  // from where the test put it.
  bool OpenTool() {
    auto* easing = rig->GetComponent<ViewHandling::InspectionController>();
    // Unheld, the rig would pull its camera in during the loading frames, and the tool would work
    // out its centre from a point other than local z -2.
    easing->HoldCameraEasing(true);
    if (!tool->Open()) return false;
    // The load takes a varying number of frames. The limit of five turns a load that never ends
    // into a failed test instead of a hang.
    for (int frame = 0; frame < 5 && !tool->active; ++frame)
      Player::Run(1);
    easing->HoldCameraEasing(false);
    return tool->active;
  }
  engine::SceneObject* rig = nullptr;
  InspectorTargetEditCamera* tool = nullptr;
};

TEST_F(InspectorTargetEditCameraFlightTest, TheCameraLeavesTheRigWhileOpenAndFliesHomeAfter) {
  ASSERT_TRUE(OpenTool());
  EXPECT_EQ(tool->transform()->parent(), nullptr) << "detached";
  EXPECT_FALSE(rig->activeSelf()) << "the rig hides";
  ExpectNear(tool->transform()->position(), Vector3(0, 1, -2), 1e-3f, "the world pose is kept");
  // camera + (camera - rig) + forward x Distance
  ExpectNear(Center(), Vector3(0, 1, -1));
  EXPECT_FLOAT_EQ(tool->distanceFromCenter, 3.0f);
  // Until this frame the camera stands where it left the rig. Now it goes 3 behind the centre: z
  // -1 - 3 = -4.
  Player::Run(1);
  ExpectNear(tool->transform()->position(), Vector3(0, 1, -4), 1e-3f,
             "3 behind the working object");

  // Parent and visibility are checked before another frame runs, so Close itself must restore
  // both; only the pose is left to the flight.
  tool->Close();
  EXPECT_EQ(tool->transform()->parent(), rig->transform());
  EXPECT_TRUE(rig->activeSelf());
  // The rig's own easing of its camera (0.25 a frame here, towards the rig's origin) waits
  // for the flight: the tween alone places the camera until its last step.
  Player::Run(10);
  EXPECT_TRUE(rig->GetComponent<ViewHandling::InspectionController>()->cameraEasingHeld());
  EXPECT_LT(tool->transform()->localPosition().z, -2.0f) << "on its way from 4 behind";
  // Together 19 frames, 0.95 s. The pose is checked here, before the rig's easing comes back and
  // draws the camera away from local z -2.
  Player::Run(9);
  ExpectNear(tool->transform()->localPosition(), Vector3(0, 0, -2), 1e-3f, "the flight's end");
  ExpectNear(tool->transform()->localEulerAngles(), Vector3());
  Player::Run(2);
  EXPECT_FALSE(rig->GetComponent<ViewHandling::InspectionController>()->cameraEasingHeld())
      << "the rig eases its camera again once home";
}

TEST_F(InspectorTargetEditCameraFlightTest, KeysFlyTheWorkingObjectFasterWithShift) {
  ASSERT_TRUE(OpenTool());
  Player::Run(1);
  // Plain flight is 0.05 a frame, 1 unit a second; shift makes it 0.2, four times as fast.
  struct Case {
    KeyCode key;
    bool shift;
    Vector3 move;  // per held frame of 0.05 s
  } cases[] = {{KeyCode::E, false, {0, 0.05f, 0}},
               {KeyCode::Q, false, {0, -0.05f, 0}},
               {KeyCode::E, true, {0, 0.2f, 0}},
               {KeyCode::UpArrow, false, {0, 0, 0.05f}},
               {KeyCode::RightArrow, true, {0.2f, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyCodeName(c.key)));
    if (c.shift) Input::state().PressKey(KeyCode::LeftShift);
    Player::Run(12);  // the axes settle
    // The tool stays open across the cases and its centre keeps moving, so each case measures from
    // its own start.
    const Vector3 before = Center();
    Hold(c.key, 20);
    Input::state().ReleaseKey(KeyCode::LeftShift);
    // Lets an axis fall back to rest, so that its last travel counts towards this case and not the
    // next.
    Player::Run(12);
    // The tolerance is 35% of the expected path: 0.65 to 1.35 units pass for a plain key, 2.6 to
    // 5.4 with shift. A shift case flown at plain speed covers about 1 unit and fails.
    const Vector3 moved = Center() - before;
    // Axes ramp up and down, keys act at once: compare against 20 whole frames loosely.
    ExpectNear(moved, c.move * 20.0f, 0.35f * c.move.magnitude() * 20.0f);
    EXPECT_GT(Vector3::Dot(moved, c.move), 0.0f);
  }
}

TEST_F(InspectorTargetEditCameraFlightTest, ScrollZoomsWithinItsLimitsAndKeypadFiveLevelsTheView) {
  ASSERT_TRUE(OpenTool());
  // Two scroll units take 3.0 to 2.5, so one unit is worth 0.25. At that rate the next 100 would
  // give -22.5 and the following -1000 would give 250; they are held at 0 and 20.
  Input::state().AddScroll(engine::Vector2(0, 2));
  Player::Run(1);
  EXPECT_FLOAT_EQ(tool->distanceFromCenter, 2.5f);
  Input::state().AddScroll(engine::Vector2(0, 100));
  Player::Run(1);
  EXPECT_FLOAT_EQ(tool->distanceFromCenter, 0.0f) << "never in front of the object";
  Input::state().AddScroll(engine::Vector2(0, -1000));
  Player::Run(1);
  EXPECT_FLOAT_EQ(tool->distanceFromCenter, 20.0f);

  // Pressed for a single frame, the key turns the working object by one step of 45 degrees, and
  // the camera faces along with it in that same frame.
  Input::state().PressKey(KeyCode::Keypad4);
  Player::Run(1);
  Input::state().ReleaseKey(KeyCode::Keypad4);
  ExpectNear(tool->workingObject->transform()->eulerAngles(), Vector3(0, 45, 0));
  ExpectNear(tool->transform()->forward(), tool->workingObject->transform()->forward());
  Input::state().PressKey(KeyCode::Keypad5);
  Player::Run(1);
  ExpectNear(tool->workingObject->transform()->eulerAngles(), Vector3());
}

TEST_F(InspectorTargetEditCameraFlightTest, ARightDragTurnsTheViewAroundTheCamera) {
  ASSERT_TRUE(OpenTool());
  // A frame with the button up settles the pointer at the start point, so the drag measures 40 px
  // and not the way from an earlier position.
  Input::state().SetMousePosition(Vector3(500, 300, 0));
  Player::Run(1);
  Input::state().SetMouseButton(1, true);
  Input::state().SetMousePosition(Vector3(540, 300, 0));  // 40 px: 10 degrees about up
  Player::Run(1);
  Input::state().SetMouseButton(1, false);
  EXPECT_NEAR(tool->workingObject->transform()->eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(InspectorTargetEditCameraFlightTest, CentringTweensOverASecond) {
  ASSERT_TRUE(OpenTool());
  // The second argument points from the target towards the viewer. The working object ends up
  // facing against it, along -x, and the camera stands at x 5 + 1.5 = 6.5.
  tool->CenterOn(Vector3(5, 1, 5), Vector3(1, 0, 0), 1.5f);
  EXPECT_FLOAT_EQ(tool->distanceFromCenter, 1.5f) << "the distance changes at once";
  Player::Run(2);
  EXPECT_GT((Center() - Vector3(5, 1, 5)).magnitude(), 0.01f) << "still on its way";
  // With the two frames before, 27 frames or 1.35 s, which is past the end of the one-second
  // tween.
  Player::Run(25);
  ExpectNear(Center(), Vector3(5, 1, 5));
  ExpectNear(tool->workingObject->transform()->forward(), Vector3(-1, 0, 0));
  ExpectNear(tool->transform()->position(), Vector3(6.5f, 1, 5), 1e-3f, "1.5 behind, facing it");
}

TEST_F(InspectorTargetEditCameraFlightTest, ConesMarkTheFarTargetsTheSelectedOneInGreen) {
  ASSERT_TRUE(OpenTool());
  Player::Run(1);
  // The camera is at z -4 after the frame above, so this target is 0.2 away from it, while the
  // other two are more than 6 away.
  auto* near = InspectorTargetEditCamera::CreateTargetObject(
      ViewHandling::InspectionData{"Near", {0, 1, -3.8f}, {}, 0.5f, 0.6f}, "Near");
  auto* far = InspectorTargetEditCamera::CreateTargetObject(
      ViewHandling::InspectionData{"Far", {0, 1, 2}, {}, 0.5f, 0.6f}, "Far");
  auto* other = InspectorTargetEditCamera::CreateTargetObject(
      ViewHandling::InspectionData{"Other", {2, 1, 2}, {}, 0.8f, 1.0f}, "Other");
  tool->UpdateInspectionTargetList({engine::Ref<InspectionTarget>(near),
                                    engine::Ref<InspectionTarget>(far),
                                    engine::Ref<InspectionTarget>(other)});
  tool->SelectInspectionTarget(far);
  // Raised from the stored 0.8 without telling the tool; the next frame has to move the pointer by
  // itself.
  other->StartDistance = 1.0f;
  Player::Run(1);
  const auto cones = engine::DebugShapes::cones();
  // Fatal, because the lines below index both cones. With the near target skipped, they follow the
  // order of the list: far first, then other.
  ASSERT_EQ(cones.size(), 2u) << "the target beside the camera is not drawn";
  EXPECT_EQ(cones[0].color, (engine::Color{0.5f, 0.8f, 0.0f, 1.0f}));
  EXPECT_EQ(cones[1].color, engine::Color::cyan);
  EXPECT_EQ(cones[0].scale, engine::Vector2(0.05f, 0.05f));
  EXPECT_FLOAT_EQ(cones[0].height, 0.05f);
  // The target at z 2 has no rotation, so its pointer lies at world z 3, and the cone, 0.05 deep,
  // starts at 2.95.
  ExpectNear(other->transform()->Find("Pointer")->localPosition(), Vector3(0, 0, 1), 1e-3f,
             "the pointer follows the start distance");
  // The cone's base sits one pointer depth behind the pointer.
  ExpectNear(cones[1].position, Vector3(2, 1, 2.95f));

  tool->Close();
  // Gives a tool that was still drawing the chance to add its cones before the list is read.
  Player::Run(1);
  EXPECT_TRUE(engine::DebugShapes::cones().empty()) << "a closed tool draws nothing";
}

TEST_F(InspectorTargetEditCameraFlightTest, TheWindowCreatesRenamesTurnsAndDeletes) {
  ASSERT_TRUE(OpenTool());
  auto* window = tool->editWindow.get();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->createButton && window->selectionText && window->deleteButton);
  EXPECT_FALSE(window->selectionIsShowing);
  window->createButton->onClick.Invoke();
  ASSERT_EQ(tool->inspectionTargets.size(), 1u);
  InspectionTarget* first = tool->inspectionTargets[0].get();
  EXPECT_EQ(window->currentTarget.get(), first);
  EXPECT_TRUE(window->selectionIsShowing);
  EXPECT_EQ(window->selectionText->text(), "Inspection Target");
  Player::Run(25);
  EXPECT_NEAR(window->selectionWindow->anchoredPosition().x, 0.0f, 1e-3f) << "slid in";

  // The new target becomes the selection, so the name edits below apply to it and not to the first
  // one.
  window->createButton->onClick.Invoke();
  InspectionTarget* second = tool->inspectionTargets[1].get();
  // The first target holds this name. The refusal must also put the old name back into the text,
  // not just leave the target unchanged.
  window->selectionText->inputField->onEndEdit.Invoke("Inspection Target");
  EXPECT_EQ(second->LocationName, "Inspection Target 2") << "a name in use is refused";
  EXPECT_EQ(window->selectionText->text(), "Inspection Target 2");
  window->selectionText->inputField->onEndEdit.Invoke("Blower");
  EXPECT_EQ(second->LocationName, "Blower");

  window->leftButton->onClick.Invoke();
  ExpectNear(tool->workingObject->transform()->eulerAngles(), Vector3(0, 45, 0));
  window->resetButton->onClick.Invoke();
  ExpectNear(tool->workingObject->transform()->eulerAngles(), Vector3());

  // Deletes the selected second target. The first stays in the list but is not selected in its
  // place.
  window->deleteButton->onClick.Invoke();
  EXPECT_EQ(tool->inspectionTargets.size(), 1u);
  EXPECT_FALSE(window->selectionIsShowing) << "no selection: the panel closes";
  // Closing lets go of the window, so the check reads the tool's own reference and `window` must
  // not be used from here on.
  tool->Close();
  EXPECT_FALSE(tool->editWindow);
}

}  // namespace
}  // namespace Quorvanta::Tests
