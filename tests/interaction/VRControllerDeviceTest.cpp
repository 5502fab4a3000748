/*
 * Exercises the device that lets a tracked VR hand snap to, use and carry objects. Most tests
 * build a rig and a device by hand, place fake interactables around the interaction point, call
 * the device directly and then read its state, the calls recorded by the fakes and those recorded
 * by the controller. The last two switch the application to VR and let InteractionManager create
 * the devices, so that controller input passes through the manager on engine frames. The VR switch
 * and the manager's registrations are shared static state, and a test that wants VR has to set the
 * switch before it creates the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionManager.h"
#include "interaction/VRControllerDevice.h"
#include "navigation/VrController.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using State = InteractionDevice::State;

// Adds no behaviour; it only makes the inherited steps callable, so each can be tested without
// running a whole Update.
class TestHand : public VRControllerDevice {
 public:
  using InteractionDevice::UnSnap;
  using VRControllerDevice::CheckCloseEnough;
  using VRControllerDevice::GetClosest;
  using VRControllerDevice::GetPushPullCompletion;
  using VRControllerDevice::GetTwistAngle;
  using VRControllerDevice::SnapTo;
  using VRControllerDevice::VRControllerDevice;
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A rig at the origin: the tracked pivot with the interaction point on it, looking along
// +z, and a hand pivot carrying the gloves. The scenario has loaded.
class VRControllerDeviceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Json::JsonLoaderObject::finishedLoading() = true;
    hand = MakeHand("Right Hand", true);
  }
  // The VR switch belongs to the application, not to the fixture, so a test that turned it on
  // would otherwise hand it on to the next one.
  void TearDown() override {
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  // The pose at creation, at the parent's origin, is stored as the default. It is the rest pose
  // that the carrying test expects the hand to return to.
  static engine::Transform* Child(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    object->AddComponent<DefaultPositioner>()->SetAsDefault();
    return object->transform();
  }
  // The interaction point hangs under the tracked pivot and the gloves under the hand pivot, and
  // the two pivots are siblings. The visible hand can therefore move onto an object without moving
  // the point that distances are measured from.
  VR::VrController* MakeHand(const std::string& name, bool right) {
    engine::Transform* rig = engine::SceneObject::Create(name)->transform();
    auto* controller = rig->sceneObject()->AddComponent<VR::VrController>();
    controller->myPivot = Child("Pivot", rig);
    controller->interactionPoint = Child("InteractionPoint", controller->myPivot.get());
    controller->handPivot = Child("HandPivot", rig);
    controller->gloves = Child("Gloves", controller->handPivot.get());
    controller->rightHand = right;
    return controller;
  }
  std::unique_ptr<TestHand> Device() {
    return std::make_unique<TestHand>(hand->InteractionPoint(), hand, true);
  }
  // The object is its own snap point, and it has to be registered for GetClosest to find it.
  FakeInteractable* Point(const std::string& name, V position, const std::string& filter = "") {
    FakeInteractable* fake = engine::SceneObject::Create(name)->AddComponent<FakeInteractable>();
    fake->transform()->position(position);
    fake->points = {engine::Ref<engine::Transform>(fake->transform())};
    fake->filter = filter;
    fake->Offer(Condition::PointerClick);
    InteractionManager::RegisterInteraction(fake);
    return fake;
  }
  VR::VrController* hand = nullptr;
};

TEST_F(VRControllerDeviceTest, SnapPointsAttractInsideTenCentimetresAndHoldFurther) {
  // `attracts` is the limit for a new snap, 0.1 m; `holds` is the limit for keeping one, 0.12 m
  // while snapped and 0.3 m during an interaction. At 0.101 m an object is not picked up anew but
  // is kept if already snapped, so a hand trembling at the edge does not snap and unsnap in turn.
  struct Case {
    float distance;
    State state;
    bool attracts;
    bool holds;
  };
  const Case cases[] = {
      {0.099f, State::Snapped, true, true},      {0.101f, State::Snapped, false, true},
      {0.119f, State::Snapped, false, true},     {0.121f, State::Snapped, false, false},
      {0.299f, State::Interaction, false, true}, {0.301f, State::Interaction, false, false},
  };
  auto device = Device();
  FakeInteractable* knob = Point("Knob", V());
  for (const Case& c : cases) {
    knob->transform()->position(V(c.distance, 0.0f, 0.0f));
    // Written directly, because the distance that still holds depends on the state and no real
    // snap or click is wanted here.
    device->state = c.state;
    EXPECT_EQ(device->GetClosest() == knob, c.attracts) << c.distance;
    EXPECT_EQ(device->CheckCloseEnough(knob), c.holds) << c.distance;
  }
}

TEST_F(VRControllerDeviceTest, ADistanceGrabIsPickedInAWideConeButKeptOnlyInANarrowOne) {
  // The box is placed 1 m away, within its grab distance of 2 m, so only the angle from the hand's
  // forward axis decides. At 35 degrees it can be picked but would not be kept; 20 passes both
  // tests and 50 neither.
  struct Case {
    float degrees;
    bool picked;
    bool kept;
  };
  const Case cases[] = {{20.0f, true, true}, {35.0f, true, false}, {50.0f, false, false}};
  auto device = Device();
  FakeInteractable* box = Point("Box", V());
  auto config = std::make_shared<InteractionConfiguration>();
  config->distanceGrab = 2.0f;
  box->config = config;
  for (const Case& c : cases) {
    const float radians = c.degrees * engine::Mathf::Deg2Rad;
    box->transform()->position(V(std::sin(radians), 0.0f, std::cos(radians)));
    device->state = State::Snapped;
    EXPECT_EQ(device->GetClosest() == box, c.picked) << c.degrees;
    EXPECT_EQ(device->CheckCloseEnough(box), c.kept) << c.degrees;
  }
  config->distanceGrab = 0.1f;
  // Straight ahead, so the angle is no obstacle, but at 0.5 m it is outside the ordinary 0.1 m
  // reach. Only a distance grab could find it.
  box->transform()->position(V(0.0f, 0.0f, 0.5f));
  EXPECT_EQ(device->GetClosest(), nullptr) << "a grab distance of 0.1 or less is none";
}

TEST_F(VRControllerDeviceTest, ManualSnapCancelsTheCurrentSnapOnlyDuringAnInteraction) {
  for (const State before : {State::Snapped, State::Interaction}) {
    auto device = Device();
    FakeInteractable* knob = Point("Knob", V(0.05f, 0.0f, 0.0f));
    // A metre away, far outside the reach of an ordinary snap: a manual snap does not ask for
    // closeness.
    FakeInteractable* tool = Point("Tool", V(1.0f, 0.0f, 0.0f));
    device->SnapTo(knob);
    // Both rounds make the same snap first and differ only in the state forced here, which decides
    // whether the knob is told "end -1".
    device->state = before;
    device->ManualSnap(tool, "Multimeter");
    EXPECT_EQ(Has(knob->calls, "end -1"), before == State::Interaction);
    EXPECT_TRUE(Has(tool->calls, "begin"));
    // The tool is held, not snapped: it is reported by Holding() and the snap list is left empty.
    EXPECT_TRUE(device->Snaps().empty());
    EXPECT_EQ(device->Holding(), tool);
    EXPECT_EQ(device->SnapFilter(), "Multimeter");
    EXPECT_EQ(device->GetState(), State::Interaction);
    EXPECT_TRUE(device->manuallySnapped);

    device->ManualUnSnap(tool);
    EXPECT_EQ(device->Holding(), nullptr);
    EXPECT_EQ(device->GetState(), State::PostInteraction);
    EXPECT_EQ(device->SnapFilter(), "");
    EXPECT_FALSE(device->manuallySnapped);
  }
}

TEST_F(VRControllerDeviceTest, CarryingHangsTheObjectInTheGloveAndLettingGoPutsTheHandBack) {
  auto device = Device();
  FakeInteractable* part = Point("Part", V(0.0f, 0.0f, 0.5f));
  engine::Transform* handle = engine::SceneObject::Create("Handle", part->transform())->transform();
  handle->localPosition(V(0.0f, 0.1f, 0.0f));
  auto config = std::make_shared<InteractionConfiguration>();
  config->vrHandleRight = handle;
  config->legacy = false;
  config->glovePose = InteractionConfiguration::GlovePose::Custom;
  config->fingerWeights =
      std::make_shared<FingerWeights>(FingerWeights{0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  part->config = config;
  part->sceneObject()->AddComponent<DefaultPositioner>()->SetAsDefault();

  ASSERT_TRUE(device->AddTrackedObject(part));
  EXPECT_FALSE(device->AddTrackedObject(part)) << "carried once";
  // Counted after the refused second attempt, so this also shows that the refusal sent nothing
  // more to the controller.
  ASSERT_EQ(hand->calls.size(), 2u);
  EXPECT_EQ(hand->calls[0].op, "PlayAnimation");
  EXPECT_EQ(hand->calls[0].pose, InteractionConfiguration::GlovePose::Custom);
  EXPECT_TRUE(hand->calls[0].staticPose);
  EXPECT_FLOAT_EQ(hand->calls[0].time, 0.15f);
  EXPECT_FLOAT_EQ(hand->calls[0].weights.ring, 0.4f);
  EXPECT_EQ(hand->calls[1].op, "HideOverlayHand") << "a non-legacy object keeps the glove shown";
  EXPECT_EQ(part->transform()->parent(), hand->gloves.get());
  EXPECT_EQ(hand->gloves->parent(), hand->handPivot.get());
  // The glove went to the handle with the object in it, then home: the handle is at the
  // hand pivot's rest pose, and the hand pivot now sits on the object.
  EXPECT_LT(V::Distance(handle->position(), V()), 1e-4f);
  // The handle is 0.1 m above the part's origin, so with the handle at the rest pose the part, and
  // the hand pivot with it, hangs 0.1 m lower.
  EXPECT_LT(V::Distance(hand->handPivot->position(), part->transform()->position()), 1e-4f);
  EXPECT_EQ(part->sceneObject()->layer(), InteractionDevice::kIgnoreRaycastLayer);

  hand->calls.clear();
  ASSERT_TRUE(device->RemoveTrackedObject(part));
  ASSERT_EQ(hand->calls.size(), 2u);
  EXPECT_EQ(hand->calls[0].op, "ShowHands");
  EXPECT_TRUE(hand->calls[0].on);
  EXPECT_EQ(hand->calls[1].op, "ClearAnimation");
  EXPECT_EQ(part->transform()->parent(), nullptr);
  EXPECT_EQ(hand->handPivot->position(), V()) << "the hand pivot is back at rest";
  EXPECT_EQ(hand->InteractionPoint()->position(), V());
  EXPECT_EQ(device->Snaps().size(), 1u) << "the released object, back in its list, is snapped";
}

TEST_F(VRControllerDeviceTest, ALegacyOrHiddenGloveObjectHidesTheHands) {
  // Each round sets just one of the two conditions, legacy in the first and hideGlove in the
  // second, so either one alone must hide the hands. Compared with the carrying test, one more
  // controller call is expected, ShowHands with false.
  for (const bool legacy : {true, false}) {
    auto device = Device();
    FakeInteractable* part = Point("Part", V(0.0f, 0.0f, 0.5f));
    auto config = std::make_shared<InteractionConfiguration>();
    config->legacy = legacy;
    config->hideGlove = !legacy;
    part->config = config;
    hand->calls.clear();
    ASSERT_TRUE(device->AddTrackedObject(part));
    ASSERT_EQ(hand->calls.size(), 3u);
    EXPECT_EQ(hand->calls[1].op, "ShowHands");
    EXPECT_FALSE(hand->calls[1].on);
    EXPECT_FALSE(hand->handsShown);
  }
}

TEST_F(VRControllerDeviceTest, TheHandBlendsOntoASnappingObjectAndBackToRest) {
  auto device = Device();
  FakeInteractable* valve = Point("Valve", V(0.05f, 0.0f, 0.0f));
  engine::Transform* handle =
      engine::SceneObject::Create("Handle", valve->transform())->transform();
  handle->localPosition(V(0.0f, 0.2f, 0.0f));
  auto config = std::make_shared<InteractionConfiguration>();
  config->enableVRSnapping = true;
  config->legacy = false;
  config->vrHandleRight = handle;
  valve->config = config;
  device->SnapTo(valve);
  // Starts the blend and its animation. Nothing runs the device on engine frames here, so
  // UpdateHand has to be called again after each wait to move the hand to where the elapsed time
  // puts it: partly up after 8 frames, on the handle after 28.
  device->UpdateHand();
  EXPECT_EQ(hand->calls.back().op, "PlayAnimation");
  engine::Player::Run(8);
  device->UpdateHand();
  const V halfway = hand->handPivot->position();
  EXPECT_GT(halfway.y, 0.0f);
  EXPECT_LT(halfway.y, 0.2f) << "still blending";
  engine::Player::Run(20);
  device->UpdateHand();
  EXPECT_LT(V::Distance(hand->handPivot->position(), handle->position()), 1e-4f);

  device->UnSnap(true);
  device->UpdateHand();
  EXPECT_EQ(hand->calls.back().op, "ClearAnimation");
  engine::Player::Run(20);
  device->UpdateHand();
  EXPECT_LT(V::Distance(hand->handPivot->position(), hand->myPivot->position()), 1e-4f);
}

TEST_F(VRControllerDeviceTest, PushPullAndTwistAreMeasuredAtTheInteractionPoint) {
  auto device = Device();
  PushPullTwistArgs args;
  args.start = engine::SceneObject::Create("Start")->transform();
  args.end = engine::SceneObject::Create("End")->transform();
  struct Case {
    float end;
    float at;
    float progress;
  };
  // A stroke of 0.2 m along z; start and end on one point measure nothing.
  for (const Case& c : {Case{0.2f, 0.1f, 0.5f}, Case{0.2f, 0.25f, 1.25f}, Case{0.0f, 0.1f, 0.0f}}) {
    args.end->position(V(0.0f, 0.0f, c.end));
    hand->InteractionPoint()->position(V(0.0f, 0.0f, c.at));
    // Progress is the distance covered divided by the stroke: 0.1 / 0.2 = 0.5, and 0.25 / 0.2 =
    // 1.25, which is not limited to 1. A stroke of length zero gives 0 instead of a division by
    // zero.
    EXPECT_NEAR(device->GetPushPullCompletion(args), c.progress, 1e-5f) << c.at;
  }
  FakeInteractable* dial = Point("Dial", V(0.0f, 0.0f, 0.05f));
  hand->InteractionPoint()->position(V());
  device->SnapTo(dial);
  EXPECT_EQ(device->snapRotation, V(0.0f, 1.0f, 0.0f)) << "the up vector at snap time";
  // The dial turns about z; the hand rolls 30 degrees about its forward.
  args.start->rotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  // The roll has to come after SnapTo, since the angle is measured against the up vector stored
  // there. Tilting the start by 90 degrees about x turned its up axis onto z, the axis of the
  // roll. The result has the opposite sign to the roll: +30 gives -30.
  hand->InteractionPoint()->rotation(engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
  EXPECT_NEAR(device->GetTwistAngle(args), -30.0f, 1e-3f);
}

TEST_F(VRControllerDeviceTest, TheSnapLineEasesFromTheHandTowardsTheObject) {
  auto device = Device();
  FakeInteractable* knob = Point("Knob", V(0.05f, 0.0f, 0.0f));
  device->SnapTo(knob);
  device->Update();
  ASSERT_EQ(device->GetState(), State::Snapped);
  // The points run from the object's side back to the hand. After one Update the far end has
  // covered a fifth of 0.05 m, so it is at 0.01; the two middle points lie at 80% and 20% of that,
  // 0.008 and 0.002.
  const std::vector<V>& line = device->snapLineRenderer->GetPositions();
  ASSERT_EQ(line.size(), 4u);
  EXPECT_LT(V::Distance(line[0], V(0.01f, 0.0f, 0.0f)), 1e-6f) << "a fifth of the way";
  EXPECT_LT(V::Distance(line[1], V(0.008f, 0.0f, 0.0f)), 1e-6f);
  EXPECT_LT(V::Distance(line[2], V(0.002f, 0.0f, 0.0f)), 1e-6f);
  EXPECT_EQ(line[3], V()) << "ends at the interaction point";
}

TEST_F(VRControllerDeviceTest, InVrTheManagerMakesOneDevicePerHandFedFromTheControllers) {
  // Must come before the manager is added: its devices already exist when AddComponent returns.
  engine::Application::isVR(true);
  VR::VrController* left = MakeHand("Left Hand", false);
  engine::SceneObject::Create("Manager")->AddComponent<InteractionManager>();
  ASSERT_EQ(InteractionManager::inputs().size(), 2u);
  auto* first = dynamic_cast<VRControllerDevice*>(InteractionManager::inputs()[0].get());
  auto* second = dynamic_cast<VRControllerDevice*>(InteractionManager::inputs()[1].get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The left hand comes first although its rig was created second, so the index follows the hand
  // and not the order of creation.
  EXPECT_EQ(first->controller.get(), left);
  EXPECT_EQ(first->deviceIndex, 0);
  EXPECT_EQ(second->controller.get(), hand);
  EXPECT_EQ(second->deviceIndex, 1);
  EXPECT_EQ(InteractionManager::GetToolDevice(), second) << "the right hand is the tool device";

  // The right controller, tracked next to a switch, pulls its trigger: a click.
  FakeInteractable* toggle = Point("Toggle", V(0.3f, 1.0f, 0.0f));
  // The right controller is held 0.05 m from the switch, inside the 0.1 m reach, while the left
  // interaction point stays more than a metre away. From here on nothing is called on the device
  // itself: pose and trigger reach it through the engine's frames.
  auto& input = engine::Input::state();
  input.SetControllerConnected(engine::XRHand::Right, true);
  input.SetControllerPose(engine::XRHand::Right,
                          engine::XRPose{V(0.25f, 1.0f, 0.0f), engine::Quaternion::identity, true});
  engine::Player::Run(70);
  EXPECT_LT(V::Distance(hand->InteractionPoint()->position(), V(0.25f, 1.0f, 0.0f)), 1e-5f);
  ASSERT_EQ(second->GetState(), State::Snapped);
  EXPECT_EQ(first->GetState(), State::Search) << "the left hand is elsewhere";
  input.SetControllerAxis(engine::XRHand::Right, engine::XRAxis::Trigger, 1.0f);
  engine::Player::Run(2);
  EXPECT_EQ(second->GetState(), State::Interaction);
  input.SetControllerAxis(engine::XRHand::Right, engine::XRAxis::Trigger, 0.0f);
  engine::Player::Run(2);
  EXPECT_TRUE(Has(toggle->calls, "end 0"));
}

TEST_F(VRControllerDeviceTest, InVrTheManagerRunsTheXrStartOnceAFrameHasPassed) {
  engine::Application::isVR(true);
  engine::SceneObject::Create("Manager")->AddComponent<InteractionManager>();
  EXPECT_EQ(InteractionManager::platform(), InteractionManager::Platform::Android);
  EXPECT_EQ(InteractionManager::controllerModel(), InteractionManager::ControllerModel::None);
  EXPECT_FALSE(InteractionManager::xrStarted()) << "the routine waits one frame";
  engine::Player::Run(2);
  EXPECT_TRUE(InteractionManager::xrStarted());
  // Takes effect at once; unlike the start, it needs no frame to pass.
  InteractionManager::StopXR();
  EXPECT_FALSE(InteractionManager::xrStarted());
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
