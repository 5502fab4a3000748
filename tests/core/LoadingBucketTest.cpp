/*
 * Steps the loading routine frame by frame and checks when actions are invoked, polled and counted
 * as done. Actions are queued with a callback, a weight and a progress function; Load then runs as
 * a routine on a host component and goes on with each Player::Frame. The progress rows, the
 * weights and the fudge are static and shared by all buckets. RunProgress combines them and
 * reports to the delegate given to Initialize, which the fixture uses to keep the last values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/LoadingBucket.h"
#include "core/scenario/LoadingText.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Json {
namespace {

class Host : public engine::Behaviour {};

class LoadingBucketTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = engine::SceneObject::Create("host")->AddComponent<Host>();
    // The delegate captures this fixture, so it has to be registered again for each test; one left
    // from an earlier test would point to a destroyed object.
    LoadingBucket::Initialize(engine::Delegate<float, bool>([this](float p, bool done) {
      lastProgress = p;
      lastDone = done;
    }));
  }

  // Starts the bucket's Load the way the loader does (all at once).
  void Start(LoadingBucket& bucket, LoadingBucket::Bucket row, bool invokeFuture = false) {
    // The routine runs up to its first wait inside this call, so actions queued before it are
    // already invoked when Start returns.
    host->StartRoutine(bucket.Load(row, false, invokeFuture));
  }
  // Frames until the bucket completes (or the limit).
  int FramesToComplete(const LoadingBucket& bucket, int limit = 100) {
    int frames = 0;
    // The limit keeps a bucket that never completes from hanging the test; the returned 100 then
    // fails the comparison with the expected count.
    while (!bucket.Complete() && frames < limit) {
      engine::Player::Frame();
      ++frames;
    }
    return frames;
  }

  Host* host = nullptr;
  // The starting values differ from what the tests expect, so a delegate that was never called is
  // noticed.
  float lastProgress = -1.0f;
  bool lastDone = true;
};

TEST_F(LoadingBucketTest, EmptyBucketCompletesInsideTheCallWithANaNRowThatProgressSkips) {
  LoadingBucket bucket;
  Start(bucket, LoadingBucket::Bucket::Audio);
  EXPECT_TRUE(bucket.Complete());
  EXPECT_TRUE(std::isnan(LoadingBucket::progressBars()[2][0]));
  LoadingBucket::RunProgress();
  // A NaN added to the sum would make the whole result NaN, so a plain number shows that the row
  // was left out.
  EXPECT_FLOAT_EQ(lastProgress, 0.05f);
  EXPECT_FALSE(lastDone);
}

TEST_F(LoadingBucketTest, ActionsAreInvokedAtOnceAndPolledOnePerFrame) {
  LoadingBucket bucket;
  int invoked = 0;
  for (int i = 0; i < 3; ++i)
    bucket.AddAction([&invoked] { ++invoked; }, 1.0f, {});
  Start(bucket, LoadingBucket::Bucket::DR);
  EXPECT_EQ(invoked, 3);
  EXPECT_EQ(bucket.state, LoadingBucket::State::Started);
  // An action without a progress function is done when it is first polled. With one poll per
  // frame, three actions need three frames.
  EXPECT_EQ(FramesToComplete(bucket), 3);
  EXPECT_EQ(bucket.GetNumActions(), 3);
}

TEST_F(LoadingBucketTest, AnActionDoneLateInASweepNeedsAnotherFullSweep) {
  LoadingBucket bucket;
  float first = 0.0f;
  // Progress is read through the captured variable, so the test can finish the action between two
  // frames.
  bucket.AddAction({}, 1.0f, [&first] { return first; });
  bucket.AddAction({}, 1.0f, {});
  Start(bucket, LoadingBucket::Bucket::DR);
  engine::Player::Frame();  // first action polled: not done
  first = 1.0f;
  // The rest of this sweep, then a full sweep of two actions.
  EXPECT_EQ(FramesToComplete(bucket), 3);
}

TEST_F(LoadingBucketTest, InvokeFutureBucketRunsLateActionsAtOnceAndKeepsNothing) {
  LoadingBucket bucket;
  // With nothing queued, Load completes at once. From then on AddAction invokes an action directly
  // without storing it, so even a progress of 0 cannot make the bucket incomplete again.
  Start(bucket, LoadingBucket::Bucket::Wire, true);
  int invoked = 0;
  bucket.AddAction([&invoked] { ++invoked; }, 1.0f, [] { return 0.0f; });
  EXPECT_EQ(invoked, 1);
  EXPECT_EQ(bucket.GetNumActions(), 0);
  EXPECT_TRUE(bucket.Complete());
}

TEST_F(LoadingBucketTest, AnActionQueuedWhileLoadRunsIsInvokedByIt) {
  LoadingBucket bucket;
  bucket.AddAction({}, 1.0f, {});
  bucket.AddAction({}, 1.0f, {});
  // Two actions keep Load polling for some frames, so the next one is added while it is still
  // running. Future invoking is off here, which leaves the late action to Load.
  Start(bucket, LoadingBucket::Bucket::DR);
  bool lateRan = false;
  bucket.AddAction([&lateRan] { lateRan = true; }, 1.0f, {});
  FramesToComplete(bucket);
  EXPECT_TRUE(lateRan);
  EXPECT_TRUE(bucket.Complete());
}

TEST_F(LoadingBucketTest, AnActionThatQueuesMoreWhileInvokedKeepsItsOwnRecord) {
  // The queued actions grow the list while the first is still being invoked; the first's
  // record must stay where it is (AddressSanitizer catches a write into a freed list).
  LoadingBucket bucket;
  int laterRan = 0;
  bucket.AddAction(
      [&bucket, &laterRan] {
        for (int i = 0; i < 8; ++i)
          bucket.AddAction([&laterRan] { ++laterRan; }, 1.0f, {});
      },
      1.0f, {});
  Start(bucket, LoadingBucket::Bucket::AssetBundle);
  // The eight added actions are invoked in the same call as the first, before a frame has passed.
  // With the first that makes nine, polled in nine frames.
  EXPECT_EQ(laterRan, 8);
  EXPECT_EQ(bucket.GetNumActions(), 9);
  EXPECT_EQ(FramesToComplete(bucket), 9);
}

TEST_F(LoadingBucketTest, AThrowingActionIsLoggedAndCountsAsDone) {
  LoadingBucket bucket;
  bool afterRan = false;
  // The progress function stays at 0, so the bucket can only complete because the throw itself
  // marks the action as done. The action after it is still invoked.
  bucket.AddAction([] { throw std::runtime_error("broken asset"); }, 1.0f, [] { return 0.0f; });
  bucket.AddAction([&afterRan] { afterRan = true; }, 1.0f, {});
  Start(bucket, LoadingBucket::Bucket::DR);
  EXPECT_TRUE(afterRan);
  EXPECT_EQ(FramesToComplete(bucket), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken asset"));
}

TEST_F(LoadingBucketTest, OneByOneWaitsForEachActionBeforeInvokingTheNext) {
  LoadingBucket bucket;
  float firstProgress = 0.0f;
  bool secondRan = false;
  bucket.AddAction({}, 1.0f, [&firstProgress] { return firstProgress; });
  bucket.AddAction([&secondRan] { secondRan = true; }, 1.0f, {});
  host->StartRoutine(bucket.Load(LoadingBucket::Bucket::DR, true, false));
  engine::Player::Frame();
  EXPECT_FALSE(secondRan);
  firstProgress = 1.0f;
  // One frame is enough for the rest: the first action is seen as done, then the second is invoked
  // and, having no progress function, is done as well.
  engine::Player::Frame();
  EXPECT_TRUE(secondRan);
  EXPECT_TRUE(bucket.Complete());
}

TEST_F(LoadingBucketTest, WeightBecomesTheEstimatedDuration) {
  LoadingAction action({}, 1.0f, [] { return 0.25f; });
  action.InvokeAction();
  action.GetProgress();
  // Moves the start back by two seconds instead of waiting. A quarter of the work in 2 s gives an
  // estimate of 2 / 0.25 = 8 s for the whole.
  action.startTime -= 2.0f;
  action.UpdateWeight();
  EXPECT_NEAR(action.GetWeight(), 8.0f, 1e-4f);

  struct Case {
    float progress;
    bool done;
  };
  // At these values, at or beyond either end of the range, the weight keeps its 1. Progress above
  // 1 counts as done just like 1, while a negative one does not.
  for (const Case& c :
       {Case{0.0f, false}, Case{-1.0f, false}, Case{1.0f, true}, Case{1.5f, true}}) {
    LoadingAction other({}, 1.0f, [c] { return c.progress; });
    other.GetProgress();
    other.UpdateWeight();
    EXPECT_FLOAT_EQ(other.GetWeight(), 1.0f) << c.progress;
    EXPECT_EQ(other.IsDone(), c.done) << c.progress;
  }
}

TEST_F(LoadingBucketTest, BarIsHeldBackByTheFudgeUntilItIsCleared) {
  for (auto row : {LoadingBucket::Bucket::AssetBundle, LoadingBucket::Bucket::Audio,
                   LoadingBucket::Bucket::Material}) {
    LoadingBucket::progressBars()[static_cast<size_t>(row)][0] = 1.0f;
  }
  LoadingBucket::RunProgress();
  // The fudge of 0.5 is taken off the bar: 0.99 - 0.5 = 0.49. Once it is cleared below, the same
  // rows give 0.99.
  EXPECT_NEAR(lastProgress, 0.49f, 1e-6f);
  LoadingBucket::fudge() = 0.0f;
  LoadingBucket::RunProgress();
  EXPECT_NEAR(lastProgress, 0.99f, 1e-6f);

  // The total follows a change of one row's weight: without Material the others add up to 0.6.
  LoadingBucket::SetWeight(LoadingBucket::Bucket::Material, 0.0f);
  EXPECT_NEAR(LoadingBucket::totalWeight(), 0.6f, 1e-6f);
}

TEST_F(LoadingBucketTest, SceneBundleShareSurvivesInitialize) {
  LoadingBucket::sceneBundleAmt() = 0.2f;
  // Second Initialize after the one in SetUp; it must not overwrite a share that was set before
  // it.
  LoadingBucket::Initialize({});
  EXPECT_FLOAT_EQ(LoadingBucket::sceneBundleAmt(), 0.2f);
  EXPECT_FLOAT_EQ(LoadingBucket::fudge(), 0.5f);
}

TEST_F(LoadingBucketTest, CaptionsRotateThenStayOnTheLast) {
  LoadingText captions;
  std::vector<std::string> shown;
  // Twelve calls are more than there are captions. The tenth shows the last one, and the two after
  // it repeat it instead of starting over.
  for (int i = 0; i < 12; ++i) {
    captions.GetNextText();
    shown.push_back(LoadingText::text());
  }
  EXPECT_EQ(shown.front(), "Creating sim blueprints");
  EXPECT_EQ(shown[9], "Almost there");
  EXPECT_EQ(shown[11], "Almost there");
  captions.Finish();
  EXPECT_EQ(LoadingText::text(), "");
}

}  // namespace
}  // namespace Quorvanta::Json
