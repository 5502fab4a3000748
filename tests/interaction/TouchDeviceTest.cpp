/*
 * Drives a touch device with made-up finger positions and pressures and checks what happens to the
 * object under the finger. A test writes the pointer into MouseWrapper's static state, runs a
 * device Update, then reads the device state and the calls that the fake button recorded. The
 * first tests vary a simple tap with screen UI, a drag and a lighter press. The parameterised test
 * puts a collider in front of the snap point and checks which of the two receives the tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "interaction/IPartPressHandler.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseWrapper.h"
#include "interaction/TouchDevice.h"
#include "navigation/InspectionController.h"
#include "tests/interaction/InteractionTestSupport.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using State = InteractionDevice::State;

// Replaces only the UI check, by a flag, so a test can put the finger over screen UI without
// building any.
class TestTouch : public TouchDevice {
 public:
  using TouchDevice::TouchDevice;
  bool PointerOverUI() const override { return overUI; }
  bool overUI = false;
};

// A touch screen with a button 5 m in front of the camera; the finger starts lifted in the
// corner with the device searching.
class TouchDeviceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Json::JsonLoaderObject::finishedLoading() = true;
    InteractionManager::isTouch() = true;
    camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
    MouseWrapper::playbackTesting() = true;
    engine::Player::Run(70);
    button = engine::SceneObject::Create("Button")->AddComponent<FakeInteractable>();
    button->transform()->position(V(0.0f, 0.0f, 5.0f));
    button->points = {engine::Ref<engine::Transform>(button->transform())};
    button->Offer(Condition::PointerClick);
    InteractionManager::RegisterInteraction(button);
    touch = std::make_unique<TestTouch>(camera);
    Touch(V(), 0.0f);
    ASSERT_EQ(touch->GetState(), State::Search);
  }
  // Runs exactly one device pass and no engine frame. The values stay in MouseWrapper, so a later
  // bare Update sees the same position unless the device itself changed it.
  void Touch(V at, float pressure) {
    MouseWrapper::mousePosition() = at;
    MouseWrapper::mousePressure() = pressure;
    touch->Update();
  }
  // Projects the button afresh on each call and shifts it by dx pixels; z is set to 0, which
  // leaves a flat screen position.
  V OnButton(float dx = 0.0f) const {
    const V at = camera->WorldToScreenPoint(button->transform()->position());
    return V(at.x + dx, at.y, 0.0f);
  }
  bool Called(const std::string& what) const {
    return std::find(button->calls.begin(), button->calls.end(), what) != button->calls.end();
  }
  engine::Camera* camera = nullptr;
  FakeInteractable* button = nullptr;
  std::unique_ptr<TestTouch> touch;
};

TEST_F(TouchDeviceTest, ATapSnapsBeginsAndCompletesOnTheNextFrame) {
  Touch(OnButton(), 1.0f);
  EXPECT_EQ(touch->GetState(), State::Interaction);
  EXPECT_TRUE(Called("begin"));
  // Only the pressure changes here, so the pointer still lies on the button when Update runs. The
  // zero position checked below is therefore the device's own doing.
  MouseWrapper::mousePressure() = 0.0f;
  touch->Update();
  EXPECT_TRUE(Called("end 0"));
  EXPECT_EQ(MouseWrapper::mousePosition(), V()) << "the lifted finger leaves no pointer";
}

TEST_F(TouchDeviceTest, ATapOnScreenUINeverSnapsAndParksThePointer) {
  touch->overUI = true;
  Touch(OnButton(), 1.0f);
  EXPECT_TRUE(button->calls.empty());
  touch->overUI = false;
  MouseWrapper::mousePressure() = 0.0f;
  touch->Update();
  EXPECT_EQ(MouseWrapper::mousePosition(), V());
  EXPECT_FALSE(touch->clickingUI);
}

TEST_F(TouchDeviceTest, AFivePixelDragStillClicksAndSixCancels) {
  for (const float drag : {5.0f, 6.0f}) {
    button->calls.clear();
    // The first round leaves the device just after an ended interaction; these lifted passes let
    // it get ready to snap again before the next press.
    Touch(V(), 0.0f);
    Touch(V(), 0.0f);
    Touch(OnButton(), 1.0f);
    ASSERT_EQ(touch->GetState(), State::Interaction);
    Touch(OnButton(drag), 1.0f);
    Touch(OnButton(drag), 0.0f);
    // 5.5 lies between the two drags: 5 expects a completed click (end 0) and 6 a cancelled one
    // (end -1).
    EXPECT_EQ(Called("end 0"), drag < 5.5f) << drag;
    EXPECT_EQ(Called("end -1"), drag > 5.5f) << drag;
  }
}

TEST_F(TouchDeviceTest, APressureOfPointEightInSearchDoesNotSnapFirst) {
  Touch(OnButton(), 0.8f);
  EXPECT_TRUE(button->calls.empty()) << "one pass with the pressure held: no snap";
}

// A tool-like button with a knob that takes presses of its own when `takes` is set.
class KnobbedButton : public FakeInteractable, public IPartPressHandler {
 public:
  QV_CLONEABLE(KnobbedButton)
  bool OnPartPressed(engine::Collider& part) override {
    // Recorded before the answer is given, so a declined press still shows up in the list.
    calls.push_back("part " + part.sceneObject()->name());
    return takes;
  }
  bool takes = true;
};

struct PartCase {
  std::string name;
  bool takes;
  bool ownPart;
  bool toPart;
};

class TouchPartTest : public TouchDeviceTest, public ::testing::WithParamInterface<PartCase> {};

// A tap on a collider below the snapped interactable goes to that part when the part takes
// it, and the interactable is not pressed; a declined part, or a collider that is not the
// interactable's own, leaves the tap to the interactable.
TEST_P(TouchPartTest, ATapOnAPartGoesToThePartInsteadOfTheInteractable) {
  const PartCase& c = GetParam();
  // The fixture's button sits at the very same spot and would compete for the snap.
  InteractionManager::UnregisterInteraction(button);
  auto* knobbed = engine::SceneObject::Create("Knobbed")->AddComponent<KnobbedButton>();
  knobbed->takes = c.takes;
  knobbed->transform()->position(V(0.0f, 0.0f, 5.0f));
  // On the probe tools' layer, as a tool is: its own parts do not hide its snap point.
  knobbed->sceneObject()->layer(InteractionDevice::kProbeToolsLayer);
  knobbed->points = {engine::Ref<engine::Transform>(knobbed->transform())};
  knobbed->Offer(Condition::PointerClick);
  InteractionManager::RegisterInteraction(knobbed);
  engine::SceneObject* knob =
      engine::SceneObject::Create("Knob", c.ownPart ? knobbed->transform() : nullptr);
  // This is a world position, so the knob is in the same place with or without a parent. The 0.2 m
  // box reaches from z = 4.7 to 4.9, between the camera and the snap point at z = 5.
  knob->transform()->position(V(0.0f, 0.0f, 4.8f));
  auto* collider = knob->AddComponent<engine::BoxCollider>();
  collider->size = V(0.2f, 0.2f, 0.2f);
  engine::Player::Run(1);
  const V at = camera->WorldToScreenPoint(knobbed->transform()->position());
  Touch(V(at.x, at.y, 0.0f), 1.0f);
  const auto& calls = knobbed->calls;
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "begin") != calls.end(), !c.toPart);
  // Whether the part was asked depends on ownPart, not on toPart: "Declined" is asked and refuses,
  // so both "part Knob" and "begin" are recorded, while "NotItsOwn" is not asked at all.
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "part Knob") != calls.end(), c.ownPart);
  EXPECT_EQ(touch->pressedPart.get() == collider, c.toPart);
  EXPECT_EQ(touch->GetState(), c.toPart ? State::PostInteraction : State::Interaction);
}

INSTANTIATE_TEST_SUITE_P(Parts, TouchPartTest,
                         ::testing::Values(PartCase{"Taken", true, true, true},
                                           PartCase{"Declined", false, true, false},
                                           PartCase{"NotItsOwn", true, false, false}),
                         qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
