#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Application.h"
#include "engine/ui/builders/UIFactory.h"
#include "interaction/MouseWrapper.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "tests/engine/ui/EventTestSupport.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using InteractionSystem::MouseWrapper;

class InspectionControllerTest : public engine::testing::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    MouseWrapper::playbackTesting() = true;
    controller = SceneObject::Create("Inspector")->AddComponent<InspectionController>();
  }
  void TearDown() override {
    MouseWrapper::playbackTesting() = false;
    EventTest::TearDown();
  }
  InspectionController* controller = nullptr;
};

TEST_F(InspectionControllerTest, OrbiterSwitchReachesTheCameraOnlyOutsideVr) {
  InspectionController::ToggleAllowOrbiter(false);
  EXPECT_FALSE(controller->AllowOrbiter);
  InspectionController::ToggleAllowOrbiter(true);
  EXPECT_TRUE(controller->AllowOrbiter);

  engine::Application::isVR(true);
  InspectionController::ToggleAllowOrbiter(false);
  EXPECT_TRUE(controller->AllowOrbiter);
}

TEST_F(InspectionControllerTest, PointerOverUiIsAScreenSpaceHitAtTheSharedPointer) {
  Box("Panel", nullptr, Vector2(100.0f, 100.0f), Vector2(50.0f, 50.0f));
  MouseWrapper::mousePosition() = Vector3(100.0f, 100.0f, 0.0f);
  EXPECT_TRUE(controller->isPointerOverUIObject());
  MouseWrapper::mousePosition() = Vector3(400.0f, 400.0f, 0.0f);
  EXPECT_FALSE(controller->isPointerOverUIObject());
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
