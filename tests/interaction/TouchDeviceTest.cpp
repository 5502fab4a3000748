#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseWrapper.h"
#include "interaction/TouchDevice.h"
#include "navigation/InspectionController.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using State = InteractionDevice::State;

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
  void Touch(V at, float pressure) {
    MouseWrapper::mousePosition() = at;
    MouseWrapper::mousePressure() = pressure;
    touch->Update();
  }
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
    Touch(V(), 0.0f);
    Touch(V(), 0.0f);
    Touch(OnButton(), 1.0f);
    ASSERT_EQ(touch->GetState(), State::Interaction);
    Touch(OnButton(drag), 1.0f);
    Touch(OnButton(drag), 0.0f);
    EXPECT_EQ(Called("end 0"), drag < 5.5f) << drag;
    EXPECT_EQ(Called("end -1"), drag > 5.5f) << drag;
  }
}

TEST_F(TouchDeviceTest, APressureOfPointEightInSearchDoesNotSnapFirst) {
  Touch(OnButton(), 0.8f);
  EXPECT_TRUE(button->calls.empty()) << "one pass with the pressure held: no snap";
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
