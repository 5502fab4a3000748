#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/runtime/Player.h"
#include "interaction/TweenerItem.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using Type = TweenerItem::TweenType;

void ExpectNear(const V& a, const V& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class InteractionTweenTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    cover = Make("Cover");
  }
  std::shared_ptr<TweenerItem> Add(Type type, V start, V end, float time = 0.5f, float delay = 0.0f,
                                   std::string name = "On Finish") {
    auto tween = std::make_shared<TweenerItem>(start, end, std::move(name), true, time, type);
    tween->delayTime = delay;
    cover->tweenList.push_back(tween);
    return tween;
  }
  void Seconds(float s) { engine::Player::Run(static_cast<int>(std::ceil(s * 60.0f)) + 2); }
  Interaction* cover = nullptr;
};

TEST_F(InteractionTweenTest, APositionTweenGoesThereAndBack) {
  Add(Type::Position, V(0, 0, 0), V(0, 1, 0));
  cover->DoTweens("On Finish", true);
  Seconds(0.5f);
  ExpectNear(cover->transform()->localPosition(), V(0, 1, 0));
  cover->DoTweens("On Finish", false);
  Seconds(0.5f);
  ExpectNear(cover->transform()->localPosition(), V(0, 0, 0));
}

TEST_F(InteractionTweenTest, ARotateByTurnsByItsOffsetEveryTime) {
  Add(Type::RotateBy, V(0, 0, 0), V(0, 90, 0));
  cover->DoTweens("On Finish");
  Seconds(0.5f);
  EXPECT_NEAR(cover->transform()->localEulerAngles().y, 90.0f, 0.01f);
  cover->DoTweens("On Finish");
  Seconds(0.5f);
  EXPECT_NEAR(cover->transform()->localEulerAngles().y, 180.0f, 0.01f);
}

TEST_F(InteractionTweenTest, AngleClampingTakesTheShortWay) {
  ExpectNear(cover->clampRotTween(V(350, 0, 10), V(10, 0, 350)), V(-10, 0, 370));
  ExpectNear(cover->clampRotTween(V(90, 0, 0), V(10, 0, 0)), V(90, 0, 0));
}

TEST_F(InteractionTweenTest, ARewindJumpsToTheStartOfTheLatestRecord) {
  Add(Type::Position, V(0, 0, 0), V(1, 0, 0), 1.0f, 0.0f);
  Add(Type::Position, V(1, 0, 0), V(1, 2, 0), 1.0f, 2.0f);
  cover->transform()->localPosition(V(5, 5, 5));
  cover->ResetTweens("On Finish", true);
  // The record keeps its delay; it then takes no time.
  Seconds(2.1f);
  ExpectNear(cover->transform()->localPosition(), V(1, 0, 0));
  cover->ResetTweens("On Finish", false);
  Seconds(2.1f);
  ExpectNear(cover->transform()->localPosition(), V(1, 2, 0));
}

TEST_F(InteractionTweenTest, APosePathCallsBackOnceAtItsEnd) {
  auto path = std::make_shared<TweenerItem>();
  path->Type = Type::Pose;
  path->name = "Open";
  for (float x : {1.0f, 2.0f}) {
    ActionPose pose;
    pose.position = V(x, 0, 0);
    pose.targetType = ActionPose::TargetType::Single;
    path->poses.push_back(pose);
    path->poseTransitionTimes.push_back(0.25f);
  }
  cover->tweenList.push_back(path);
  int calls = 0;
  cover->DoTweens("Open", engine::Delegate<>([&calls] { ++calls; }));
  Seconds(0.6f);
  EXPECT_EQ(calls, 1);
  ExpectNear(cover->transform()->localPosition(), V(2, 0, 0));
  ASSERT_TRUE(cover->startingPose);
  EXPECT_EQ(cover->startingPose->position, V(2, 0, 0));
}

TEST_F(InteractionTweenTest, StoppingAKeyEndsItsTweensWhereTheyAre) {
  Add(Type::Position, V(0, 0, 0), V(0, 10, 0), 1.0f);
  cover->DoTweens("On Finish");
  Seconds(0.2f);
  cover->stopTweens("On Finish");
  const V stopped = cover->transform()->localPosition();
  Seconds(1.0f);
  EXPECT_EQ(cover->transform()->localPosition(), stopped);
  EXPECT_GT(stopped.y, 0.0f);
  EXPECT_LT(stopped.y, 10.0f);
}

TEST_F(InteractionTweenTest, TheTimeUntilARecordRuns) {
  TweenerItem item;
  item.delayTime = 1.0f;
  item.transitionTime = 2.0f;
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(0.25f, item), 0.75f);
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(3.0f, item), 0.0f);
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(4.0f, item), 1.0f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
