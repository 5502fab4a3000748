/*
 * Drives a mouse device over fake interactables and checks which one it picks, how long it holds
 * it, and how presses and carried objects behave. Pointer positions come from projecting an object
 * to the screen and shifting by pixels, so distances are exact in pixels. Some tests call single
 * steps such as GetClosest; others call Update repeatedly to go from searching to snapped to
 * interaction. Registered interactables and the MouseWrapper values are shared by all devices, so
 * tests that loop must release what they registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "interaction/InteractionManager.h"
#include "interaction/LineGuide.h"
#include "interaction/MouseDevice.h"
#include "interaction/MouseWrapper.h"
#include "navigation/InspectionController.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using State = InteractionDevice::State;

// Makes the single steps callable from a test and takes over the constructors. It overrides
// nothing, so the behaviour is that of MouseDevice.
class TestMouse : public MouseDevice {
 public:
  using MouseDevice::CheckCloseEnough;
  using MouseDevice::GetClosest;
  using MouseDevice::MouseDevice;
  using MouseDevice::TrackObject;
};

// A camera at the origin looking along +z; interactables 5 m in front of it, each its own
// snap point; the scenario has loaded.
class MouseDeviceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Json::JsonLoaderObject::finishedLoading() = true;
    camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // The tests write the wrapper's position and pressure themselves, so this is set before a
    // device is updated.
    MouseWrapper::playbackTesting() = true;
  }
  FakeInteractable* Point(const std::string& name, V position, const std::string& filter = "") {
    FakeInteractable* fake = engine::SceneObject::Create(name)->AddComponent<FakeInteractable>();
    fake->transform()->position(position);
    // The snap point is the object's own transform, so a test that moves the object later moves
    // the point with it.
    fake->points = {engine::Ref<engine::Transform>(fake->transform())};
    fake->filter = filter;
    fake->Offer(Condition::PointerClick);
    // Registered last, when position, points, filter and click offer are in place. Order of
    // registration matters: it settles ties between equally near points.
    InteractionManager::RegisterInteraction(fake);
    return fake;
  }
  V Screen(FakeInteractable* fake) const {
    return camera->WorldToScreenPoint(fake->transform()->position());
  }
  // The pointer `dx` pixels to the right of the interactable's screen point.
  void PointAt(TestMouse& mouse, FakeInteractable* fake, float dx) {
    const V at = Screen(fake);
    // The z of a projected point is its depth, which a pointer does not have, so it is set to 0.
    mouse.inputPosition = V(at.x + dx, at.y, 0.0f);
    // The device and the wrapper get the same position, so a direct call and a full Update work
    // from one pointer.
    MouseWrapper::mousePosition() = mouse.inputPosition;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(MouseDeviceTest, APointAttractsInsideFortyPixels) {
  TestMouse mouse(camera);
  FakeInteractable* knob = Point("Knob", V(0.0f, 0.0f, 5.0f));
  // The limit itself is outside: 40.0 px finds nothing and 39.9 px finds the knob.
  PointAt(mouse, knob, 40.0f);
  EXPECT_EQ(mouse.GetClosest(), nullptr);
  PointAt(mouse, knob, 39.9f);
  EXPECT_EQ(mouse.GetClosest(), knob);
}

TEST_F(MouseDeviceTest, ASnapHoldsToSeventyPixelsAndToTwoFortyInAnInteraction) {
  TestMouse mouse(camera);
  FakeInteractable* knob = Point("Knob", V(0.0f, 0.0f, 5.0f));
  // A held snap reaches further than the 40 px needed to get one. A pointer wavering around 40 px
  // therefore does not drop and regain its target.
  PointAt(mouse, knob, 69.0f);
  EXPECT_TRUE(mouse.CheckCloseEnough(knob));
  PointAt(mouse, knob, 71.0f);
  EXPECT_FALSE(mouse.CheckCloseEnough(knob));
  // Set by hand to test the wider limit alone, without going through a press.
  mouse.state = State::Interaction;
  PointAt(mouse, knob, 239.0f);
  EXPECT_TRUE(mouse.CheckCloseEnough(knob));
  PointAt(mouse, knob, 241.0f);
  EXPECT_FALSE(mouse.CheckCloseEnough(knob));
}

TEST_F(MouseDeviceTest, TheNearerPointWinsWhateverTheOrder) {
  TestMouse mouse(camera);
  FakeInteractable* far = Point("Far", V(0.0f, 0.0f, 5.0f));
  FakeInteractable* near = Point("Near", V(0.0f, 0.0f, 5.0f));
  const V at = Screen(far);
  // Far at 20 px, near at 10 px from the pointer.
  far->transform()->position(camera->ScreenToWorldPoint(V(at.x - 20.0f, at.y, 5.0f)));
  // The nearer one was registered second, so taking the first point within reach would give the
  // wrong answer.
  near->transform()->position(camera->ScreenToWorldPoint(V(at.x + 10.0f, at.y, 5.0f)));
  mouse.inputPosition = V(at.x, at.y, 0.0f);
  EXPECT_EQ(mouse.GetClosest(), near);
}

TEST_F(MouseDeviceTest, AWallHidesAnOrdinaryPointButNotAMeasurementPoint) {
  TestMouse mouse(camera);
  engine::SceneObject* wall = engine::SceneObject::Create("Wall");
  wall->transform()->position(V(0.0f, 0.0f, 2.0f));
  // At 2 m and 10 m wide, the wall stands across the line from the camera to the point at 5 m.
  wall->transform()->localScale(V(10.0f, 10.0f, 0.1f));
  wall->AddComponent<engine::BoxCollider>();
  FakeInteractable* knob = Point("Knob", V(0.0f, 0.0f, 5.0f));
  PointAt(mouse, knob, 5.0f);
  // 5 px is well within reach, so only the wall can be the reason for finding nothing.
  EXPECT_EQ(mouse.GetClosest(), nullptr);

  FakeInteractable* point = Point("Test point", V(0.0f, 0.0f, 5.0f), "Voltage");
  // The knob is still registered in the same place but lacks this filter. The point that has it is
  // found through the same wall.
  mouse.snapFilter = "Voltage";
  PointAt(mouse, point, 5.0f);
  EXPECT_EQ(mouse.GetClosest(), point);
}

TEST_F(MouseDeviceTest, TheNearestPointInSightWinsAndTheFirstOfEqualOnes) {
  TestMouse mouse(camera);
  FakeInteractable* hidden = Point("Hidden", V(0.0f, 0.0f, 5.0f));
  FakeInteractable* seenFar = Point("Seen far", V(0.0f, 0.0f, 5.0f));
  FakeInteractable* seenFirst = Point("Seen first", V(0.0f, 0.0f, 5.0f));
  FakeInteractable* seenSecond = Point("Seen second", V(0.0f, 0.0f, 5.0f));
  const V at = Screen(hidden);
  const auto place = [&](FakeInteractable* fake, float dx, float dy) {
    fake->transform()->position(camera->ScreenToWorldPoint(V(at.x + dx, at.y + dy, 5.0f)));
  };
  // Hidden at 5 px behind a small box; the others in sight at 30 px and, both at one
  // place, 12 px.
  place(hidden, 5.0f, 0.0f);
  place(seenFar, -30.0f, 0.0f);
  place(seenFirst, 0.0f, 12.0f);
  place(seenSecond, 0.0f, 12.0f);
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  box->transform()->position(camera->ScreenToWorldPoint(V(at.x + 5.0f, at.y, 2.0f)));
  // Only 2 cm wide at 2 m, so it covers the hidden point and leaves those 12 and 30 px from the
  // pointer in view.
  box->AddComponent<engine::BoxCollider>()->size = V(0.02f, 0.02f, 0.02f);
  mouse.inputPosition = V(at.x, at.y, 0.0f);
  // The hidden point at 5 px drops out, and two at 12 px beat the one at 30. Of the equal pair,
  // the one registered first is taken.
  EXPECT_EQ(mouse.GetClosest()->Object()->sceneObject()->name(), "Seen first");
  // With the equal pair out of reach, the farther point in sight wins over the hidden one.
  place(seenFirst, 0.0f, 60.0f);
  // At 60 px the pair is beyond the 40 px limit on both sides, which leaves 5 px hidden and 30 px
  // in sight.
  place(seenSecond, 0.0f, -60.0f);
  EXPECT_EQ(mouse.GetClosest()->Object()->sceneObject()->name(), "Seen far");
}

TEST_F(MouseDeviceTest, ADragOfThreePixelsCancelsAClickAndTwoPixelsStillClick) {
  engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  engine::Player::Run(70);
  for (const float drag : {3.0f, 2.0f}) {
    // A new device for each pass, so that no state from the last press carries over.
    TestMouse mouse(camera);
    FakeInteractable* button = Point("Button", V(0.0f, 0.0f, 5.0f));
    PointAt(mouse, button, 0.0f);
    MouseWrapper::mousePressure() = 0.0f;
    // Two updates with the button up take the device from searching to Snapped; the next one, with
    // pressure, starts the interaction.
    mouse.Update();
    mouse.Update();
    ASSERT_EQ(mouse.GetState(), State::Snapped);
    MouseWrapper::mousePressure() = 1.0f;
    mouse.Update();
    ASSERT_EQ(mouse.GetState(), State::Interaction);
    PointAt(mouse, button, drag);
    // The drag must be seen while the button is still down; the release comes in an update of its
    // own.
    mouse.Update();
    MouseWrapper::mousePressure() = 0.0f;
    mouse.Update();
    const std::vector<std::string>& calls = button->calls;
    const bool clicked = std::find(calls.begin(), calls.end(), "end 0") != calls.end();
    const bool cancelled = std::find(calls.begin(), calls.end(), "end -1") != calls.end();
    // 2.5 only separates the two tried values. "end 0" marks a finished click and "end -1" a
    // cancelled one, and exactly one of them is expected for each drag.
    EXPECT_EQ(clicked, drag < 2.5f) << drag;
    EXPECT_EQ(cancelled, drag > 2.5f) << drag;
    // The next pass puts its button in the same place, and of equal points the first registered
    // wins, so this one would be picked again.
    InteractionManager::UnregisterInteraction(button);
  }
}

TEST_F(MouseDeviceTest, ADragKindSwitchesTheCameraOrbitOffUntilTheDeviceSearchesAgain) {
  auto* inspector =
      engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  engine::Player::Run(70);
  struct Case {
    Condition kind;
    bool orbitDuringPress;
    bool cancelledByDrag;
  };
  // A click leaves the orbit on, since a drag cancels it and may turn the view. A push or pull
  // needs the drag for itself: the orbit goes off and 3 px of movement keep the interaction going.
  for (const Case& c :
       {Case{Condition::PointerClick, true, true}, Case{Condition::PushPull, false, false}}) {
    TestMouse mouse(camera);
    FakeInteractable* handle = Point("Handle", V(0.0f, 0.0f, 5.0f));
    // Drops the click that Point offered, so the handle has only the kind under test.
    handle->args.clear();
    handle->Offer<PushPullTwistArgs>(c.kind);
    PointAt(mouse, handle, 0.0f);
    MouseWrapper::mousePressure() = 0.0f;
    mouse.Update();
    mouse.Update();
    MouseWrapper::mousePressure() = 1.0f;
    mouse.Update();
    ASSERT_EQ(mouse.GetState(), State::Interaction);
    EXPECT_EQ(inspector->AllowOrbiter, c.orbitDuringPress);
    PointAt(mouse, handle, 3.0f);
    mouse.Update();
    EXPECT_EQ(mouse.GetState() != State::Interaction, c.cancelledByDrag);
    MouseWrapper::mousePressure() = 0.0f;
    // Releasing ends the interaction, and a further update brings the device back to where the
    // orbit is allowed again.
    mouse.Update();
    mouse.Update();
    EXPECT_NE(mouse.GetState(), State::Interaction);
    EXPECT_TRUE(inspector->AllowOrbiter) << "orbit allowed again once released";
    InteractionManager::UnregisterInteraction(handle);
  }
}

TEST_F(MouseDeviceTest, ACarriedObjectBlendsToThePointerThenFollowsIt) {
  TestMouse mouse(camera);
  FakeInteractable* part = Point("Part", V(3.0f, 0.0f, 5.0f));
  auto config = std::make_shared<InteractionConfiguration>();
  // The carry depth: the part starts 5 m away and has to come to 2 m under the pointer.
  config->distFromScreen = 2.0f;
  part->config = config;
  ASSERT_TRUE(mouse.AddTrackedObject(part));
  mouse.inputPosition = camera->WorldToScreenPoint(V(0.0f, 0.0f, 2.0f));
  // The first call leaves the part in place. After 16 frames, about 0.27 s, the next call finds
  // the blend complete.
  mouse.TrackObject(part);
  EXPECT_EQ(part->transform()->position(), V(3.0f, 0.0f, 5.0f)) << "the blend starts where it is";
  engine::Player::Run(16);
  mouse.TrackObject(part);
  const V there = part->transform()->position();
  EXPECT_NEAR(there.x, 0.0f, 1e-3f);
  EXPECT_NEAR(there.z, 2.0f, 1e-3f);
  // While carried, the part is on the layer that raycasts pass over, so it does not block the
  // pointer's own rays. Letting go puts it back on the default layer.
  EXPECT_EQ(part->sceneObject()->layer(), InteractionDevice::kIgnoreRaycastLayer);
  ASSERT_TRUE(mouse.RemoveTrackedObject(part));
  EXPECT_EQ(part->sceneObject()->layer(), InteractionDevice::kDefaultLayer);
}

TEST_F(MouseDeviceTest, ALineConstraintWithoutAHitUsesThePointersPoint) {
  TestMouse mouse(camera);
  FakeInteractable* slider = Point("Slider", V(0.0f, 0.0f, 2.0f));
  auto* guide = engine::SceneObject::Create("Guide")->AddComponent<LineGuide>();
  guide->start = engine::SceneObject::Create("A");
  // The guide runs along x from -1 to 1 at y = 0 and z = 2. The pointer's point (0.5, 0.3, 2) has
  // its nearest point on that line at (0.5, 0, 2).
  guide->start->transform()->position(V(-1.0f, 0.0f, 2.0f));
  guide->end = engine::SceneObject::Create("B");
  guide->end->transform()->position(V(1.0f, 0.0f, 2.0f));
  auto config = std::make_shared<InteractionConfiguration>();
  config->constraintType = ConstraintType::Line;
  config->constraintLine = guide;
  config->distFromScreen = 2.0f;
  slider->config = config;
  mouse.AddTrackedObject(slider);
  // Nothing under the pointer: the guide's point nearest the pointer at the carry depth.
  mouse.inputPosition = camera->WorldToScreenPoint(V(0.5f, 0.3f, 2.0f));
  engine::Player::Run(16);
  mouse.TrackObject(slider);
  // A second round of frames and tracking, so that the blend towards the line is over before the
  // position is read.
  engine::Player::Run(16);
  mouse.TrackObject(slider);
  const V at = slider->transform()->position();
  EXPECT_NEAR(at.x, 0.5f, 1e-3f);
  EXPECT_NEAR(at.y, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
