#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "interaction/GrabbableObject.h"
#include "navigation/VrRigSetup.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class GrabbableObjectTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    grabbable = Make<GrabbableObject>("Part");
    body = grabbable->sceneObject()->AddComponent<engine::Rigidbody>();
    AddState(grabbable, "Loose", {{"Held", Condition::PointerDown}});
    AddState(grabbable, "Held", {{"Loose", Condition::PointerUp}});
    grabbable->changeState("Loose");
    engine::Player::Run(1);
  }
  // One fixed step with the object at `x`.
  void StepAt(float x) {
    grabbable->transform()->position(engine::Vector3{x, 0.0f, 0.0f});
    static_cast<engine::Behaviour*>(grabbable)->FixedUpdate();
  }
  // The body's velocity once the release impulse is applied.
  engine::Vector3 Thrown() {
    body->Integrate(1e-6f);
    return body->velocity;
  }

  GrabbableObject* grabbable = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(GrabbableObjectTest, AGrabHoldsStillAndFinishesTheStep) {
  EXPECT_TRUE(Registered(grabbable));
  body->velocity = engine::Vector3{3.0f, 0.0f, 0.0f};
  grabbable->BeginInteract(&device);
  EXPECT_TRUE(grabbable->grabbed());
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(body->velocity.x, 0.0f);
  EXPECT_EQ(grabbable->CurrentStateName, "Held");
  EXPECT_TRUE(grabbable->isFinished);
  grabbable->EndInteract(&device, 0);
  EXPECT_FALSE(grabbable->grabbed());
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(grabbable->CurrentStateName, "Loose");
}

TEST_F(GrabbableObjectTest, AHeldObjectKeepsItsLastThreePositions) {
  grabbable->BeginInteract(&device);
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
    StepAt(x);
  const std::vector<float> xs = {grabbable->lastPos()[0].x, grabbable->lastPos()[1].x,
                                 grabbable->lastPos()[2].x};
  EXPECT_EQ(grabbable->lastPos().size(), 3u);
  EXPECT_EQ(xs, (std::vector<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_TRUE(grabbable->hasBeenGrabbed());
}

TEST_F(GrabbableObjectTest, TheReleaseThrowsWithTheLastStepsVelocity) {
  const float step = engine::Time::fixedDeltaTime();
  struct Case {
    std::vector<float> positions;
    float velocity;
  };
  // No fixed step while held: one sample only, so the object drops still.
  const std::vector<Case> cases = {{{}, 0.0f}, {{1.0f}, 1.0f / step}, {{1.0f, 1.5f}, 0.5f / step}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions.size());
    grabbable->transform()->position(engine::Vector3{});
    body->velocity = engine::Vector3{};
    grabbable->BeginInteract(&device);
    for (float x : c.positions)
      StepAt(x);
    grabbable->EndInteract(&device, 0);
    const engine::Vector3 thrown = Thrown();
    EXPECT_NEAR(thrown.x, c.velocity, 1e-3f);
    EXPECT_FLOAT_EQ(thrown.y, 0.0f);
  }
  grabbable->VelocityMultiplier = 2.0f;
  body->velocity = engine::Vector3{};
  grabbable->transform()->position(engine::Vector3{});
  grabbable->BeginInteract(&device);
  StepAt(1.0f);
  grabbable->EndInteract(&device, 0);
  EXPECT_NEAR(Thrown().x, 2.0f / step, 1e-3f);
}

// In VR a released object left out of the rig's range comes back after `ReturnTime`;
// one in range, or never grabbed, stays.
TEST_F(GrabbableObjectTest, InVrAnObjectLeftFarAwayComesBackToTheRig) {
  engine::Application::isVR(true);
  auto* rig = engine::SceneObject::Create("Rig")->AddComponent<VrRigSetup>();
  rig->transform()->position(engine::Vector3{10.0f, 0.0f, 0.0f});
  grabbable->ReturnWhenOutOfRange = true;
  grabbable->ReturnTime = 5.0f;
  const auto fixedStep = [this] { static_cast<engine::Behaviour*>(grabbable)->FixedUpdate(); };

  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 0.0f) << "never grabbed";
  grabbable->BeginInteract(&device);
  StepAt(9.0f);
  grabbable->EndInteract(&device, 0);
  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 9.0f) << "in range";

  grabbable->transform()->position(engine::Vector3{0.0f, 0.0f, 0.0f});
  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 0.0f) << "not out of range long enough";
  // The clock stands still here: a negative wait stands for the time gone by.
  grabbable->ReturnTime = -1.0f;
  body->velocity = engine::Vector3{1.0f, 0.0f, 0.0f};
  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 10.0f);
  EXPECT_FLOAT_EQ(grabbable->transform()->position().y, 0.5f);
  EXPECT_FLOAT_EQ(body->velocity.x, 0.0f);
  engine::Application::isVR(false);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
