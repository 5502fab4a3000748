#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::testing {

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A fresh world per test, with 0.02 s frames so that every frame runs exactly one fixed
// step; log lines are captured.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Time::UseVirtualClock(0.02);
  }
  void TearDown() override { Engine::Reset(); }

  // A new object at `position` carrying one component of type T.
  template <class T>
  static T* Make(const std::string& name, const Vector3& position = Vector3::zero) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->position(position);
    return o->AddComponent<T>();
  }

  LogCapture log;
};

}  // namespace engine::testing
