/*
 * Checks how GrabbableConfiguration finds its attach points by name below a handle, and when it
 * searches again. The fixture builds a small tool with a left and right VR point and a mouse
 * point; the tests construct a configuration on it and compare the stored or looked-up transforms.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "interaction/GrabbableConfiguration.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A tool with a handle that carries the three attach points.
class GrabbableConfigurationTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    tool = engine::SceneObject::Create("Meter");
    handle = engine::SceneObject::Create("Handle", tool->transform())->transform();
    engine::Transform* vr =
        engine::SceneObject::Create("VrControllerAttachPoint", handle)->transform();
    left = engine::SceneObject::Create("Left", vr)->transform();
    right = engine::SceneObject::Create("Right", vr)->transform();
    mouse = engine::SceneObject::Create("MouseAttachPoint", handle)->transform();
  }
  engine::SceneObject* tool = nullptr;
  engine::Transform* handle = nullptr;
  engine::Transform* left = nullptr;
  engine::Transform* right = nullptr;
  engine::Transform* mouse = nullptr;
};

TEST_F(GrabbableConfigurationTest, TheFullConstructorFindsTheAttachPoints) {
  GrabbableConfiguration config(tool, handle, nullptr, engine::Vector3(0, 0.1f, 0), nullptr,
                                nullptr, true, UnifiedConstraintType::LockToLine,
                                UnifiedTrackType::KeepRelativeOffset);
  EXPECT_EQ(config.trackedObject.get(), tool);
  // The left hand has index 0 and the right hand index 1.
  EXPECT_EQ(config.vrHandles[0].get(), left);
  EXPECT_EQ(config.vrHandles[1].get(), right);
  EXPECT_EQ(config.ssHandles.get(), mouse);
  EXPECT_EQ(config.vrConstraints, UnifiedConstraintType::LockToLine);
  EXPECT_EQ(config.ssConstraints, UnifiedConstraintType::NONE);
  EXPECT_EQ(config.vrTrackingType, UnifiedTrackType::KeepRelativeOffset);
  EXPECT_TRUE(config.releaseOnUnuse);
  EXPECT_EQ(config.startScale, engine::Vector3(1, 1, 1));
}

// The accessors search only when a handle parent is set and the stored points are incomplete.
TEST_F(GrabbableConfigurationTest, AnIncompletePairIsLookedUpAgainAndAStoredOneKept) {
  GrabbableConfiguration config(tool);
  EXPECT_EQ(config.VrHandles()[0], nullptr) << "no handle parent: the stored pair";
  EXPECT_EQ(config.SsHandles(), nullptr);
  config.grabHandleParent = handle;
  // One missing hand is enough to trigger the search, which fills in the right one.
  config.vrHandles = {left, nullptr};
  EXPECT_EQ(config.VrHandles()[1].get(), right);
  // The pair is swapped, and the mouse handle set to another point, so a fresh search would give a
  // different answer.
  config.vrHandles = {right, left};
  config.ssHandles = right;
  EXPECT_EQ(config.VrHandles()[0].get(), right);
  EXPECT_EQ(config.SsHandles().get(), right);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
