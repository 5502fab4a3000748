/*
 * Plays tween records on an interaction and checks where the object ends up, which colour or blend
 * weight it shows and what was logged. A record goes into an object's tweenList under a key, and
 * DoTweens, ResetTweens and stopTweens then act on records by that key. Motion happens only as
 * frames run, so the playing tests advance the player between the call and the check. The angle
 * clamp, clipboard and timing tests call their functions directly and need no frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionObject.h"
#include "interaction/PlacementAction.h"
#include "interaction/TweenerItem.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;
using Type = TweenerItem::TweenType;

// EXPECT rather than ASSERT, so a miss on one axis still reports the other two.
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
  // The caller and the cover's list share one record, so a field changed through the returned
  // pointer also changes the record that plays. The default key is the "On Finish" that callers
  // pass to DoTweens.
  std::shared_ptr<TweenerItem> Add(Type type, V start, V end, float time = 0.5f, float delay = 0.0f,
                                   std::string name = "On Finish") {
    auto tween = std::make_shared<TweenerItem>(start, end, std::move(name), true, time, type);
    tween->delayTime = delay;
    cover->tweenList.push_back(tween);
    return tween;
  }
  // Counts 60 frames to the second: 0.5 s becomes 30 frames plus 2. The two spare frames let a
  // tween that starts or ends a frame late still finish before the check.
  void Seconds(float s) { engine::Player::Run(static_cast<int>(std::ceil(s * 60.0f)) + 2); }
  Interaction* cover = nullptr;
};

TEST_F(InteractionTweenTest, APositionTweenGoesThereAndBack) {
  Add(Type::Position, V(0, 0, 0), V(0, 1, 0));
  cover->DoTweens("On Finish", true);
  Seconds(0.5f);
  ExpectNear(cover->transform()->localPosition(), V(0, 1, 0));
  // False plays the same record from its end to its start, so y goes from 1 back to 0.
  cover->DoTweens("On Finish", false);
  Seconds(0.5f);
  ExpectNear(cover->transform()->localPosition(), V(0, 0, 0));
}

TEST_F(InteractionTweenTest, ARotateByTurnsByItsOffsetEveryTime) {
  Add(Type::RotateBy, V(0, 0, 0), V(0, 90, 0));
  cover->DoTweens("On Finish");
  Seconds(0.5f);
  EXPECT_NEAR(cover->transform()->localEulerAngles().y, 90.0f, 0.01f);
  // The second play adds 90 to the 90 already there. A turn to a fixed angle would stay at 90,
  // which is what tells the two kinds apart.
  cover->DoTweens("On Finish");
  Seconds(0.5f);
  EXPECT_NEAR(cover->transform()->localEulerAngles().y, 180.0f, 0.01f);
}

TEST_F(InteractionTweenTest, AngleClampingTakesTheShortWay) {
  // The first angle moves by a full turn on an axis where the gap to the second is over 180
  // degrees. From 350 to 10 the gap is 340, so 350 becomes -10; from 10 to 350, 10 becomes 370. In
  // the next call 90 and 10 are only 80 apart and 90 stays.
  ExpectNear(cover->clampRotTween(V(350, 0, 10), V(10, 0, 350)), V(-10, 0, 370));
  ExpectNear(cover->clampRotTween(V(90, 0, 0), V(10, 0, 0)), V(90, 0, 0));
}

TEST_F(InteractionTweenTest, ARewindJumpsToTheStartOfTheLatestRecord) {
  Add(Type::Position, V(0, 0, 0), V(1, 0, 0), 1.0f, 0.0f);
  // The 2 s delay puts this record after the first, which is over at 1 s, so this is the one a
  // reset has to land on.
  Add(Type::Position, V(1, 0, 0), V(1, 2, 0), 1.0f, 2.0f);
  // Away from the points of both records, so the position read below can only come from the reset.
  cover->transform()->localPosition(V(5, 5, 5));
  cover->ResetTweens("On Finish", true);
  // The record keeps its delay; it then takes no time.
  Seconds(2.1f);
  ExpectNear(cover->transform()->localPosition(), V(1, 0, 0));
  // False asks for the end of that same later record instead of its start.
  cover->ResetTweens("On Finish", false);
  Seconds(2.1f);
  ExpectNear(cover->transform()->localPosition(), V(1, 2, 0));
}

TEST_F(InteractionTweenTest, APosePathCallsBackOnceAtItsEnd) {
  auto path = std::make_shared<TweenerItem>();
  path->Type = Type::Pose;
  path->name = "Open";
  // Poses and transition times are parallel lists, so each pose needs a time at the same index.
  // Two steps of 0.25 s make a path of 0.5 s, inside the 0.6 s waited below.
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
  // A callback made for each pose would count 2.
  EXPECT_EQ(calls, 1);
  ExpectNear(cover->transform()->localPosition(), V(2, 0, 0));
  ASSERT_TRUE(cover->startingPose);
  // The finished path leaves its last pose behind as the starting pose.
  EXPECT_EQ(cover->startingPose->position, V(2, 0, 0));
}

TEST_F(InteractionTweenTest, StoppingAKeyEndsItsTweensWhereTheyAre) {
  Add(Type::Position, V(0, 0, 0), V(0, 10, 0), 1.0f);
  cover->DoTweens("On Finish");
  Seconds(0.2f);
  // Stopped after 14 frames of a tween of about 60, so y must lie strictly between its two ends.
  cover->stopTweens("On Finish");
  const V stopped = cover->transform()->localPosition();
  // Another full second would carry a tween that was still running to y = 10.
  Seconds(1.0f);
  EXPECT_EQ(cover->transform()->localPosition(), stopped);
  EXPECT_GT(stopped.y, 0.0f);
  EXPECT_LT(stopped.y, 10.0f);
}

TEST_F(InteractionTweenTest, APlacementObjectTurnsTheShortWayFromWhereItIs) {
  auto* part = Make<PlacementAction>("Part");
  part->transform()->localEulerAngles(V(0, 350, 0));
  auto tween = std::make_shared<TweenerItem>(V(0, 200, 0), V(0, 10, 0), "On Finish", true, 0.5f,
                                             Type::Rotation);
  // The turn sets out from the current 350, not from the 200 in the record.
  tween->alwaysStartFromCurrent = true;
  part->tweenList.push_back(tween);
  part->DoTweens("On Finish");
  // Any frame of the turn stays within the 20 degrees between 350 and 10.
  for (int frame = 0; frame < 32; ++frame) {
    // One frame at a time, because the last angle is 10 whichever way the turn goes; the long way
    // would show angles such as 180. The bounds leave 0.1 degree for rounding.
    engine::Player::Run(1);
    const float y = part->transform()->localEulerAngles().y;
    EXPECT_TRUE(y >= 349.9f || y <= 10.1f) << y;
  }
  EXPECT_NEAR(part->transform()->localEulerAngles().y, 10.0f, 0.01f);
}

TEST_F(InteractionTweenTest, AColourPlaysFromItsStartToItsEndEitherWay) {
  auto* renderer = cover->sceneObject()->AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterial(engine::Material::Create("Standard"));
  const engine::Color red{1, 0, 0, 1};
  const engine::Color blue{0, 0, 1, 1};
  auto tween = std::make_shared<TweenerItem>(red, blue, "Glow", true, 0.25f);
  tween->propertyName = "_EmissionColor";
  tween->alwaysStartFromCurrent = false;
  cover->tweenList.push_back(tween);
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    // Green has no red in it, so a red part above 0.5 after one frame shows that the tween began
    // at its own start colour and not at the current one.
    renderer->material()->SetColor("_EmissionColor", engine::Color{0, 1, 0, 1});
    cover->DoTweens("Glow", forward);
    engine::Player::Run(1);
    EXPECT_GT(renderer->material()->GetColor("_EmissionColor").r, 0.5f) << "starts from red";
    Seconds(0.25f);
    // Blue in both passes: for a colour, the direction flag does not swap start and end.
    EXPECT_EQ(renderer->material()->GetColor("_EmissionColor"), blue);
  }
  EXPECT_TRUE(renderer->material()->IsKeywordEnabled("_EMISSION"));
  // The id comes from propertyName, and the next check rules out the id of "_Color".
  EXPECT_EQ(tween->propertyNameID, engine::Shader::PropertyToID("_EmissionColor"));
  EXPECT_NE(tween->propertyNameID, engine::Shader::PropertyToID("_Color"));
}

TEST_F(InteractionTweenTest, StoppingAKeyLeavesItsBlendRunning) {
  auto* skinned = cover->sceneObject()->AddComponent<engine::SkinnedMeshRenderer>();
  engine::Mesh* mesh = engine::Mesh::Create("Bellows");
  mesh->vertices({V(0, 0, 0)});
  mesh->AddBlendShapeFrame("Open", 100.0f, {V(0, 1, 0)});
  skinned->sharedMesh(mesh);
  auto blend = std::make_shared<TweenerItem>();
  blend->Type = Type::Blend;
  blend->name = "On Finish";
  blend->endValue = 100.0f;
  blend->transitionTime = 0.5f;
  cover->tweenList.push_back(blend);
  cover->DoTweens("On Finish");
  Seconds(0.1f);
  // Only 8 of about 30 frames have run. The position tween in the earlier test halts on this call,
  // but the blend goes on to its end value of 100.
  cover->stopTweens("On Finish");
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 100.0f);
}

TEST_F(InteractionTweenTest, RecordsThatNameWhatTheObjectLacksAreSkippedAndLoggedOnce) {
  auto blend = std::make_shared<TweenerItem>();
  blend->Type = Type::Blend;
  blend->name = "On Finish";
  cover->tweenList.push_back(blend);
  auto* renderer = cover->sceneObject()->AddComponent<engine::MeshRenderer>();
  renderer->sharedMaterial(engine::Material::Create("Standard"));
  auto colour = std::make_shared<TweenerItem>(engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1},
                                              "On Finish", true, 0.25f);
  // The renderer was given one material, so index 3 finds none.
  colour->targetIndex = 3;
  cover->tweenList.push_back(colour);
  // Added after the two records that cannot play, so reaching y = 1 shows that a skipped record
  // does not end the pass over the list.
  const auto moved = Add(Type::Position, V(0, 0, 0), V(0, 1, 0), 0.25f);
  for (int play = 0; play < 3; ++play) {
    cover->DoTweens("On Finish");
    Seconds(0.25f);
  }
  // Three plays, one warning of each kind: a bad record does not fill the log by playing again.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no skinned mesh"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "names a material it does not have"), 1u);
  EXPECT_EQ(colour->id, 0) << "nothing played";
  // The other records still play.
  ExpectNear(cover->transform()->localPosition(), V(0, 1, 0));
  (void)moved;
}

TEST_F(InteractionTweenTest, TheClipboardCopiesTheMotionOfARecordButNotItsLook) {
  auto copied =
      std::make_shared<TweenerItem>(V(1, 0, 0), V(2, 0, 0), "Open", false, 0.75f, Type::RotateBy);
  copied->delayTime = 0.5f;
  copied->endColor = engine::Color{1, 0, 0, 1};
  copied->endValue = 40.0f;
  copied->useQuaternions = true;
  // Copy and paste are called on the class, with no object in common, so the copied record has to
  // be kept between the two calls.
  ActionObject::CopyTween(copied);
  auto* target = Make<ActionObject>("Lid");
  ActionObject::ApplyTween(target);
  ASSERT_EQ(target->tweenList.size(), 1u);
  const TweenerItem& pasted = *target->tweenList[0];
  // The paste is a record of its own; editing it leaves the source alone.
  EXPECT_NE(&pasted, copied.get());
  EXPECT_EQ(pasted.Type, Type::RotateBy);
  EXPECT_EQ(pasted.name, "Open");
  EXPECT_EQ(pasted.start, V(1, 0, 0));
  EXPECT_EQ(pasted.end, V(2, 0, 0));
  EXPECT_FLOAT_EQ(pasted.transitionTime, 0.75f);
  EXPECT_FLOAT_EQ(pasted.delayTime, 0.5f);
  EXPECT_FALSE(pasted.isForward);
  // Colour, blend value and the quaternion flag keep the defaults of a new record, although the
  // source had set all three.
  EXPECT_EQ(pasted.endColor, TweenerItem().endColor);
  EXPECT_FLOAT_EQ(pasted.endValue, 0.0f);
  EXPECT_FALSE(pasted.useQuaternions);
}

TEST_F(InteractionTweenTest, TheTimeUntilARecordRuns) {
  TweenerItem item;
  item.delayTime = 1.0f;
  item.transitionTime = 2.0f;
  // The record waits until 1 s and runs until 1 + 2 = 3 s. At 0.25 s there is 0.75 s to go, and at
  // 3 s the result is 0. At 4 s it is the 1 s since the end, so a positive result alone does not
  // tell before from after.
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(0.25f, item), 0.75f);
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(3.0f, item), 0.0f);
  EXPECT_FLOAT_EQ(Interaction::timeUntilTween(4.0f, item), 1.0f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
