/*
 * Checks movement along a list of waypoints. Two functions are called directly: one turns a
 * fraction of the path into a point, the other finds the fraction nearest to the object. The
 * remaining tests let frames run and watch the object advance, jump back to the start at the end,
 * or stay put when there is no path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "navigation/inspection/FollowPath.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;
using Path = std::vector<engine::Ref<engine::Transform>>;

class FollowPathTest : public engine::testing::EngineTest {
 protected:
  static Path Waypoints(std::initializer_list<Vector3> points) {
    Path path;
    for (const Vector3& point : points) {
      SceneObject* waypoint = SceneObject::Create("Waypoint");
      waypoint->transform()->position(point);
      path.emplace_back(waypoint->transform());
    }
    return path;
  }
};

TEST_F(FollowPathTest, PointsAlongTheOpenPolyline) {
  // Both legs are 2 units long, so 0.25 is the middle of the first leg and 0.5 is the corner.
  const Path path = Waypoints({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}});
  struct Case {
    float t;
    Vector3 expected;
  };
  // Just past the end the fraction starts over: 1.25 gives the point of 0.25. Exactly 1 is still
  // the last waypoint, and far outside values stop at an end: -3 at the first waypoint, 5 at the
  // last.
  for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.25f, {1, 0, 0}}, Case{0.5f, {2, 0, 0}},
                        Case{0.75f, {2, 0, 1}}, Case{1.0f, {2, 0, 2}}, Case{1.25f, {1, 0, 0}},
                        Case{-3.0f, {0, 0, 0}}, Case{5.0f, {2, 0, 2}}}) {
    const Vector3 at = FollowPath::GetPointOnPath(path, c.t);
    EXPECT_TRUE(Vector3::Distance(at, c.expected) < 1e-4f) << "t " << c.t;
  }
  // With no waypoints the answer is the zero vector, and with one it is that waypoint whatever the
  // fraction, as there is no leg to divide.
  EXPECT_EQ(FollowPath::GetPointOnPath({}, 0.3f), Vector3::zero);
  EXPECT_EQ(FollowPath::GetPointOnPath(Waypoints({{4, 5, 6}}), 0.3f), Vector3(4, 5, 6));
}

TEST_F(FollowPathTest, TheTimeOnPathIsTheNearestSampledPoint) {
  auto* follower = SceneObject::Create("Fan")->AddComponent<FollowPath>();
  const Path path = Waypoints({{0, 0, 0}, {10, 0, 0}});
  follower->transform()->position(Vector3(3.02f, 1.0f, 0.0f));
  // Steps of 0.01 on a 10 unit path sample every 0.1 units, so 3.02 is nearest to the sample at
  // 3.0, fraction 0.3. The height of 1 is the same for every sample and does not change the
  // choice.
  EXPECT_NEAR(follower->GetTimeOnPath(path, 0.01f), 0.3f, 1e-4f);
  follower->transform()->position(Vector3(-5.0f, 0.0f, 0.0f));
  // Before the first waypoint the nearest sample is the start itself.
  EXPECT_FLOAT_EQ(follower->GetTimeOnPath(path, 0.005f), 0.0f);
}

TEST_F(FollowPathTest, OnTwoWaypointsTheObjectRunsToTheSecondAndJumpsBackToTheFirst) {
  engine::Time::UseVirtualClock(0.1);
  auto* follower = SceneObject::Create("Fan")->AddComponent<FollowPath>();
  follower->target = Waypoints({{0, 0, 0}, {4, 0, 0}});
  follower->speed = 4.0f;  // 0.02 of the path a frame
  Player::Run(1);
  // 0.02 of a 4 unit path is 0.08 units.
  EXPECT_NEAR(follower->transform()->position().x, 0.08f, 1e-3f);
  float previous = follower->transform()->position().x;
  bool wrapped = false;
  // Sixty more frames cover 1.2 path lengths, so at least one return to the start falls inside the
  // loop.
  for (int frame = 0; frame < 60; ++frame) {
    Player::Run(1);
    const float x = follower->transform()->position().x;
    // x can only drop at the jump. With steps of 0.08 the object must have been within one step of
    // the end before it and within one step of the start after it.
    if (x < previous) {
      wrapped = true;
      EXPECT_LT(x, 0.1f);
      EXPECT_GT(previous, 3.9f);
    }
    previous = x;
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(FollowPathTest, APathWithoutWaypointsStaysPutAndIsLoggedOnce) {
  engine::LogCapture log;
  auto* follower = SceneObject::Create("Fan")->AddComponent<FollowPath>();
  follower->transform()->position(Vector3(1.0f, 2.0f, 3.0f));
  // So large that any movement at all would show in the position.
  follower->speed = 1e30f;
  Player::Run(5);
  EXPECT_EQ(follower->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no waypoints"), 1u);
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
