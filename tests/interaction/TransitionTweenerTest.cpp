/*
 * Checks how a gesture's progress is turned into a pose along a list of poses, and how tween items
 * are built and ordered. The fixture's lever carries the pose paths; a tweener is built for a path
 * name and then moves the lever, whose local x shows where on the path it is. The last two tests
 * use only the static helpers of TweenerItem and leave the lever alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/TransitionTweener.h"
#include "interaction/TweenerItem.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

// A lever starting at the origin with a pose path "Pull" through poses at x = 1 and x = 2.
class TransitionTweenerTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    lever = Make("Lever");
  }
  // Adds the path to the lever's own list, so it must be called before the tweener is built.
  // times[i] is the time taken to reach pose i from the pose before it, or from the start for i =
  // 0. The two lists may differ in length, which makes a broken path.
  std::shared_ptr<TweenerItem> PosePath(std::vector<float> xs, std::vector<float> times,
                                        std::string name = "Pull") {
    auto tween = std::make_shared<TweenerItem>();
    tween->Type = TweenerItem::TweenType::Pose;
    tween->name = std::move(name);
    for (float x : xs) {
      ActionPose pose;
      pose.position = V(x, 0.0f, 0.0f);
      tween->poses.push_back(pose);
    }
    tween->poseTransitionTimes = std::move(times);
    lever->tweenList.push_back(tween);
    return tween;
  }
  float X() const { return lever->transform()->localPosition().x; }

  Interaction* lever = nullptr;
};

TEST_F(TransitionTweenerTest, TheEndsOfTheGestureAreTheStartAndTheLastPose) {
  PosePath({1.0f, 2.0f}, {1.0f, 3.0f});
  TransitionTweener tweener(lever, std::string("Pull"));
  EXPECT_FLOAT_EQ(tweener.totalTime, 4.0f);
  // Progress beyond 1 stops at the last pose instead of running past it.
  tweener.Tween(lever, "Pull", 1.5f);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  tweener.Tween(lever, "Pull", 0.0f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(TransitionTweenerTest, ASegmentMovesInProportionToItsTime) {
  PosePath({1.0f, 2.0f}, {1.0f, 3.0f});
  TransitionTweener tweener(lever, std::string("Pull"));
  // t = 2: the second segment, from pose 0 to pose 1, f = 1/3.
  tweener.Tween(lever, "Pull", 0.5f);
  EXPECT_NEAR(X(), 1.0f + 1.0f / 3.0f, 1e-5f);
}

TEST_F(TransitionTweenerTest, AFirstTimeOfZeroStartsOnTheFirstPose) {
  PosePath({1.0f, 2.0f}, {0.0f, 2.0f});
  TransitionTweener tweener(lever, std::string("Pull"));
  // With no time given to the first segment, progress 0 already means x = 1, not the lever's start
  // at x = 0.
  tweener.Tween(lever, "Pull", 0.0f);
  EXPECT_FLOAT_EQ(X(), 1.0f);
}

TEST_F(TransitionTweenerTest, SetToStartAndSetToEnd) {
  PosePath({1.0f, 2.0f}, {1.0f, 1.0f});
  TransitionTweener tweener(lever, std::string("Pull"));
  tweener.SetToEnd(lever, "Pull");
  EXPECT_FLOAT_EQ(X(), 2.0f);
  tweener.SetToStart(lever);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  tweener.SetToEnd(lever, "Push");
  EXPECT_FLOAT_EQ(X(), 0.0f) << "no pose tween of that name: the object stays";
}

TEST_F(TransitionTweenerTest, ABrokenPosePathPlaysNothingAndLogsOnce) {
  // Two ways to be broken under one name: two poses with a single time, and no poses at all.
  // Together with two Tween calls they still leave one log entry.
  PosePath({1.0f, 2.0f}, {1.0f});
  PosePath({}, {}, "Pull");
  TransitionTweener tweener(lever, std::string("Pull"));
  EXPECT_FLOAT_EQ(tweener.totalTime, 0.0f);
  tweener.Tween(lever, "Pull", 0.5f);
  tweener.Tween(lever, "Pull", 1.0f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(TransitionTweenerTest, FindByDelayedTimeMakesOnePassAndTakesTheLast) {
  std::vector<std::shared_ptr<TweenerItem>> list;
  for (float delay : {5.0f, 3.0f, 5.0f}) {
    list.push_back(std::make_shared<TweenerItem>());
    list.back()->delayTime = delay;
  }
  // Kept aside because the search reorders the list in place: delays 5, 3, 5 become 3, 5, 5. Equal
  // delays do not change places, so the last item is still the original third.
  const auto third = list[2];
  EXPECT_EQ(TweenerItem::FindByDelayedTime(list, false), third);
  EXPECT_EQ(list[0]->delayTime, 3.0f);
  EXPECT_EQ(list[1]->delayTime, 5.0f);
  EXPECT_EQ(list[2], third);
  std::vector<std::shared_ptr<TweenerItem>> empty;
  EXPECT_EQ(TweenerItem::FindByDelayedTime(empty, false), nullptr);
}

TEST_F(TransitionTweenerTest, APoseTransitionBetweenEqualPosesIsEmpty) {
  ActionPose a;
  a.position = V(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(TweenerItem::GetAllTweensFromOnePoseTransition(a, a, 1.0f, 0.0f).empty());
  ActionPose b = a;
  // Only position and rotation now differ, hence exactly two tweens, with the rotation first.
  b.position = V(0.0f, 0.0f, 0.0f);
  b.rotation = V(0.0f, 90.0f, 0.0f);
  const auto tweens = TweenerItem::GetAllTweensFromOnePoseTransition(a, b, 2.0f, 0.5f);
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_EQ(tweens[0]->Type, TweenerItem::TweenType::Rotation);
  EXPECT_EQ(tweens[1]->Type, TweenerItem::TweenType::Position);
  EXPECT_FLOAT_EQ(tweens[1]->delayTime, 0.5f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
