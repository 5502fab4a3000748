/*
 * Plays tweens on scene objects and checks the values they reach, the events they raise and the
 * direction they take next. The TweenComponent tests build a component on an inactive object, set
 * its fields, wake it, start it and then run engine frames until the tween has gone. The later
 * tests do the same with the Tweener kinds, where repeated activation swaps between the target and
 * another value. ObjectTween is the common means of asking whether an object still carries a
 * tween, or whether that tween is running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/tween/Ease.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "interaction/ObjectTween.h"
#include "interaction/TweenComponent.h"
#include "interaction/Tweener.h"
#include "interaction/TweenerKinds.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::testing {
namespace {

using InteractionSystem::ObjectTween;
using TT = TweenComponent::TweenTransitionType;
using V = engine::Vector3;

void ExpectNear(const V& a, const V& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class TweenComponentTest : public engine::testing::EngineTest {
 protected:
  // A component on an inactive object, so that its fields are set before it wakes.
  TweenComponent* Make(TT type, const V& from, const V& to) {
    // Each call replaces `object`, and Wake, Finish and position() act on the newest one only. A
    // test that loops over cases destroys the old object itself.
    object = engine::SceneObject::Create("Tweened");
    object->SetActive(false);
    auto* tween = object->AddComponent<TweenComponent>();
    tween->transitionType = type;
    tween->v3From = from;
    tween->v3To = to;
    return tween;
  }
  void Wake() { object->SetActive(true); }
  // Runs until the object carries no tween (a second at most).
  void Finish() {
    EXPECT_TRUE(engine::Player::RunUntil([this] { return !ObjectTween::Has(object); }, 120));
  }
  // Counts 60 frames to the second, so 0.25 s is 15 frames. Rounding keeps a product that falls
  // just short of a whole number from losing a frame.
  static void Seconds(float s) { engine::Player::Run(static_cast<int>(std::lround(s * 60.0f))); }
  V position() const { return object->transform()->localPosition(); }

  engine::SceneObject* object = nullptr;
};

TEST_F(TweenComponentTest, PlayToggleAlternatesForwardAndBack) {
  TweenComponent* tween = Make(TT::translatePosition, V(0, 0, 0), V(1, 0, 0));
  Wake();
  std::vector<bool> directions;
  for (int i = 0; i < 3; ++i) {
    // Read before the toggle, so it is the direction about to be played: true moves to x = 1,
    // false moves back to 0.
    directions.push_back(tween->playDir());
    tween->PlayToggle();
    Finish();
    ExpectNear(position(), i % 2 == 0 ? V(1, 0, 0) : V(0, 0, 0));
  }
  EXPECT_EQ(directions, (std::vector<bool>{true, false, true}));
}

TEST_F(TweenComponentTest, PlayingWhilePausedResumesThePausedTween) {
  TweenComponent* tween = Make(TT::position, V(0, 0, 0), V(2, 0, 0));
  Wake();
  tween->PlayForward();
  Seconds(0.5f);
  const float halfway = position().x;
  EXPECT_NEAR(halfway, 1.0f, 0.05f);
  tween->StopTween();
  EXPECT_FALSE(ObjectTween::IsRunning(object));
  Seconds(0.5f);
  EXPECT_EQ(position().x, halfway) << "a stopped tween stands still";
  // The paused tween is still on the object, so this call only sets it going again towards x = 2.
  // The reverse direction is stored, and takes effect with the Play(false) further down.
  tween->PlayReverse();
  EXPECT_TRUE(ObjectTween::IsRunning(object));
  Finish();
  ExpectNear(position(), V(2, 0, 0));
  EXPECT_FALSE(tween->playDir()) << "the new direction waits for the next tween";
  tween->Play(false);
  Finish();
  ExpectNear(position(), V(0, 0, 0));
}

TEST_F(TweenComponentTest, EachTypeDrivesItsOwnValue) {
  // Every row states the whole transform expected at the end, so a type that also disturbs a value
  // that is not its own fails too.
  struct Case {
    TT type;
    V from;
    V to;
    V position;
    V euler;
    V scale;
  };
  const std::vector<Case> cases = {
      {TT::position, V(1, 0, 0), V(3, 0, 0), V(3, 0, 0), V(0, 0, 0), V(1, 1, 1)},
      {TT::rotation, V(0, 0, 0), V(0, 90, 0), V(5, 5, 5), V(0, 90, 0), V(1, 1, 1)},
      {TT::scale, V(1, 1, 1), V(2, 3, 4), V(5, 5, 5), V(0, 0, 0), V(2, 3, 4)},
      // A move by an offset from where the object is.
      {TT::translatePosition, V(0, 0, 0), V(0, 1, 0), V(5, 6, 5), V(0, 0, 0), V(1, 1, 1)},
      // Starts a tween and raises its events, but moves nothing.
      {TT::translatePositionRT, V(0, 0, 0), V(9, 9, 9), V(5, 5, 5), V(0, 0, 0), V(1, 1, 1)},
  };
  for (const Case& c : cases) {
    TweenComponent* tween = Make(c.type, c.from, c.to);
    // A start away from both ends of the tween tells the types apart: `position` ends at its
    // target of 3, while `translatePosition` adds its offset, 5 + 1 = 6 in y.
    object->transform()->localPosition(V(5, 5, 5));
    int started = 0;
    int completed = 0;
    tween->onStart.AddListener([&started] { ++started; });
    tween->onComplete.AddListener([&completed] { ++completed; });
    Wake();
    tween->PlayForward();
    EXPECT_TRUE(ObjectTween::Has(object));
    Finish();
    const int type = static_cast<int>(c.type);
    ExpectNear(position(), c.position);
    ExpectNear(object->transform()->localEulerAngles(), c.euler);
    ExpectNear(object->transform()->localScale(), c.scale);
    EXPECT_EQ(started, 1) << type;
    EXPECT_EQ(completed, 1) << type;
    // The listeners hold references to this round's counters, so the object has to go before those
    // go out of scope.
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(TweenComponentTest, AlphaFadesEveryPartOfTheObject) {
  // A fade takes its two alphas from the x components; y and z play no part.
  TweenComponent* tween = Make(TT::alpha, V(1, 0, 0), V(0.25f, 0, 0));
  auto* group = object->AddComponent<engine::CanvasGroup>();
  Wake();
  tween->PlayForward();
  Finish();
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  tween->PlayReverse();
  Finish();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(TweenComponentTest, EasingAndLoopTypesKeepTheirStoredNumbers) {
  struct Case {
    int32_t ease;
    engine::Ease curve;
  };
  const std::vector<Case> cases = {
      {21, engine::Ease::Linear}, {0, engine::Ease::InQuad},   {10, engine::Ease::OutQuint},
      {32, engine::Ease::Punch},  {99, engine::Ease::OutExpo},  // not a stored number: the default
                                                                // easing
  };
  for (const Case& c : cases) {
    TweenComponent* tween = Make(TT::position, V(0, 0, 0), V(1, 0, 0));
    tween->easeType = c.ease;
    Wake();
    tween->PlayForward();
    Seconds(0.25f);
    // The tween goes from 0 to 1 in one second, so after 15 frames x is the value of the curve at
    // 0.25, and the position can be compared with the curve directly.
    EXPECT_NEAR(position().x, engine::EvaluateEase(c.curve, 0.25f), 1e-3f) << c.ease;
    engine::Object::DestroyImmediate(object);
  }
  TweenComponent* looping = Make(TT::position, V(0, 0, 0), V(1, 0, 0));
  looping->loopType = 2;  // pingPong
  Wake();
  looping->PlayForward();
  // One second out and half a second back gives 1 - 0.5 = 0.5. Finish() cannot be used here,
  // because it waits for the object to lose its tween.
  Seconds(1.5f);
  EXPECT_NEAR(position().x, 0.5f, 1e-3f) << "on its way back";
  EXPECT_TRUE(ObjectTween::Has(object)) << "a looping tween never completes";
}

TEST_F(TweenComponentTest, CompletionCallsARegisteredMethodOfTheReceiverOnly) {
  engine::SceneObject* receiver = engine::SceneObject::Create("Receiver");
  auto* listener = receiver->AddComponent<TweenerAlpha>();
  int finished = 0;
  listener->OnFinishedCallback.Add([&finished] { ++finished; });
  struct Case {
    std::string method;
    int finished;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"FinishedCallback", 1, false}, {"NoSuchMethod", 0, true}, {"", 0, false},  // nothing to call
  };
  for (const Case& c : cases) {
    // The receiver and the log outlive each round, so the count and the messages of the previous
    // case have to be cleared.
    finished = 0;
    log.Clear();
    TweenComponent* tween = Make(TT::position, V(0, 0, 0), V(1, 0, 0));
    tween->tweenTime = 0.1f;
    tween->eventReceiver = receiver;
    tween->callWhenFinished = c.method;
    int completed = 0;
    tween->onComplete.AddListener([&completed] { ++completed; });
    Wake();
    tween->PlayForward();
    Finish();
    // The completion event fires whether or not the named method exists; only the call to the
    // receiver depends on the name.
    EXPECT_EQ(completed, 1) << c.method;
    EXPECT_EQ(finished, c.finished) << c.method;
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "NoSuchMethod"), c.warned) << c.method;
    engine::Object::DestroyImmediate(object);
  }
}

TEST_F(TweenComponentTest, AnAlphaTweenerFadesToItsTargetThenToTheComplement) {
  engine::SceneObject* panel = engine::SceneObject::Create("Panel");
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* fader = panel->AddComponent<TweenerAlpha>();
  fader->fadeTo = 0.2f;
  int opened = 0;
  fader->RegisterStartCallback([&opened](Tweener*) { ++opened; });
  std::vector<float> alphas;
  for (int i = 0; i < 3; ++i) {
    fader->Activate();
    EXPECT_TRUE(engine::Player::RunUntil([panel] { return !ObjectTween::Has(panel); }, 120));
    alphas.push_back(group->alpha());
  }
  ASSERT_EQ(alphas.size(), 3u);
  // The fade alternates between the target and its complement: 0.2, then 1 - 0.2 = 0.8, then 0.2
  // again.
  EXPECT_NEAR(alphas[0], 0.2f, 1e-5f);
  EXPECT_NEAR(alphas[1], 0.8f, 1e-5f);
  EXPECT_NEAR(alphas[2], 0.2f, 1e-5f);
  EXPECT_EQ(opened, 3);
  // Still set after a third activation: activating again changes the fade target, not this flag.
  EXPECT_TRUE(fader->_isActivated);
}

TEST_F(TweenComponentTest, ReverseBeforeAnyActivationRecordsTheDefaultsFirst) {
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  box->transform()->localPosition(V(2, 0, 0));
  auto* mover = box->AddComponent<TweenerPosition>();
  mover->UseLocal = true;
  mover->UseUISpace = true;  // no UI rect: cleared at the first activation
  mover->MoveTo = V(5, 0, 0);
  // The box's current place, x = 2, is recorded as the default and is also where Reverse goes, so
  // the box stays put. Reverse does not count as an activation: the first Activate below still
  // goes to 5, and the second returns to 2.
  mover->Reverse();
  EXPECT_TRUE(mover->defaultsRecorded());
  EXPECT_FALSE(mover->UseUISpace);
  EXPECT_FALSE(mover->_isActivated);
  engine::Player::RunUntil([box] { return !ObjectTween::Has(box); }, 120);
  ExpectNear(box->transform()->localPosition(), V(2, 0, 0));
  mover->Activate();
  engine::Player::RunUntil([box] { return !ObjectTween::Has(box); }, 120);
  ExpectNear(box->transform()->localPosition(), V(5, 0, 0));
  mover->Activate();
  engine::Player::RunUntil([box] { return !ObjectTween::Has(box); }, 120);
  ExpectNear(box->transform()->localPosition(), V(2, 0, 0));  // back to the recorded place
}

TEST_F(TweenComponentTest, RotationAndScaleTweenersGoToTheirTargetsAndBack) {
  engine::SceneObject* dial = engine::SceneObject::Create("Dial");
  auto* turner = dial->AddComponent<TweenerRotation>();
  turner->UseLocal = true;
  turner->EaseType = "linear";
  turner->RotateTo = V(0, 340, 0);
  turner->Activate();
  engine::Player::Run(23);  // about half way, the short way round (-20 degrees)
  // Half of -20 degrees is -10, read back as 350. Turning the long way round would be near 170 at
  // this point.
  EXPECT_NEAR(dial->transform()->localEulerAngles().y, 350.0f, 3.0f);
  engine::Player::RunUntil([dial] { return !ObjectTween::Has(dial); }, 120);
  EXPECT_NEAR(dial->transform()->localEulerAngles().y, 340.0f, 1e-2f);
  turner->Activate();
  engine::Player::RunUntil([dial] { return !ObjectTween::Has(dial); }, 120);
  EXPECT_NEAR(std::fmod(dial->transform()->localEulerAngles().y + 360.0f, 360.0f), 0.0f, 1e-2f);

  auto* sizer = dial->AddComponent<TweenerScale>();
  sizer->ScaleTo = engine::Vector2(2, 3);
  sizer->Activate();
  engine::Player::RunUntil([dial] { return !ObjectTween::Has(dial); }, 120);
  // The target has two components and z becomes 0. Going back restores x and y to 1, but z stays
  // at 0, as the last check expects.
  ExpectNear(dial->transform()->localScale(), V(2, 3, 0));
  sizer->Activate();
  engine::Player::RunUntil([dial] { return !ObjectTween::Has(dial); }, 120);
  ExpectNear(dial->transform()->localScale(), V(1, 1, 0));
}

}  // namespace
}  // namespace Quorvanta::testing
