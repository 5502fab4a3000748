/*
 * Drives a placement step from pick-up to drop and checks where the object ends up, which events
 * are raised and when the step counts as finished. The fixture builds a housing, a step inside it
 * and a separate drop slot that carries the same bounds id as the step. A test lets a frame run,
 * calls BeginInteract with a scripted device, moves the object by hand and calls EndInteract,
 * where 0 stands for a hit and -1 for a miss. Two further tests set a movement constraint before
 * the first frame and read the device configuration after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionBounds.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/LineGuide.h"
#include "interaction/PlacementAction.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

// The tolerance is absolute and applies to each axis on its own, so a failure shows which
// component is off.
void ExpectNear(const V& a, const V& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A filter carried into a housing, with its own bounds and its slot; the app events raised
// are recorded.
class PlacementActionTest : public InteractionTest {
 protected:
  // Listening starts before a step is built, so raised holds the recorded events in the order they
  // came. Events with other names than these three go unnoticed by the tests.
  void SetUp() override {
    InteractionTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    for (const char* name : {"Correct", "filterComplete", "slotComplete"}) {
      // The lambda captures this string by value, because it runs long after the loop iteration
      // has ended.
      const std::string label = name;
      heard.push_back(engine::Delegate<>(events, [this, label] { raised.push_back(label); }));
      events->StartListening(label, heard.back());
    }
  }

  // What Build hands back; slot is null when the step was built without a target.
  struct Placed {
    PlacementAction* step;
    ActionBounds* slot;
  };

  // Puts the step under its own housing, so a test can detach it and see whether it is put back
  // there. The step's own bounds and the slot share boundsId, which makes them a matching pair.
  // Either can be left out to get a step that cannot take a drop.
  Placed Build(const std::string& id, int32_t boundsId, bool withTarget = true,
               bool withOwnBounds = true) {
    engine::SceneObject* housing = engine::SceneObject::Create("Housing " + id);
    auto* step = Make<PlacementAction>(id);
    step->id = id;
    step->transform()->SetParent(housing->transform(), false);
    if (withOwnBounds) {
      engine::SceneObject* own = engine::SceneObject::Create("Own", step->transform());
      own->AddComponent<engine::BoxCollider>();
      auto* bounds = own->AddComponent<ActionBounds>();
      // Marks these bounds as belonging to the carried object rather than to a place where it can
      // be dropped.
      bounds->isExternal = false;
      bounds->boundsId = boundsId;
    }
    ActionBounds* slot = nullptr;
    if (withTarget) {
      engine::SceneObject* target = engine::SceneObject::Create("Slot " + id);
      // The slot is a root object three units away, not a child of the housing, so switching off
      // the step leaves the slot active.
      target->transform()->position(V(0, 0, 3));
      target->AddComponent<engine::BoxCollider>();
      slot = target->AddComponent<ActionBounds>();
      slot->boundsId = boundsId;
      step->grabbableConfiguration->externalBounds = slot;
      // The step's own enable step ran before the target was known.
      step->enabled(false);
      step->enabled(true);
    }
    step->activeAction(true);
    return {step, slot};
  }

  // Turns seconds into frames at 60 a second and adds two spare ones, so an animation of that
  // length has surely ended: 0.25 s gives 15 + 2 = 17 frames.
  void Seconds(float s) { engine::Player::Run(static_cast<int>(std::ceil(s * 60.0f)) + 2); }

  EventManager* events = nullptr;
  std::vector<engine::Delegate<>> heard;
  std::vector<std::string> raised;
};

TEST_F(PlacementActionTest, TwoPlacementsNeverShareDropTargets) {
  // Both steps use bounds id 4 on purpose: the id alone cannot keep them apart, so the separation
  // has to come from each step's own filter.
  Placed a = Build("filter", 4);
  Placed b = Build("slot", 4);
  engine::Player::Run(1);
  // A second device is needed because both objects are held at the same time and each device keeps
  // a single snapFilter.
  ScriptedDevice other;
  a.step->BeginInteract(&device);
  b.step->BeginInteract(&other);
  EXPECT_NE(a.step->filter, b.step->filter);
  EXPECT_EQ(device.snapFilter, a.step->filter);
  EXPECT_EQ(other.snapFilter, b.step->filter);
  EXPECT_TRUE(Registered(a.slot, a.step->filter));
  EXPECT_FALSE(Registered(b.slot, a.step->filter));
  EXPECT_TRUE(Registered(b.slot, b.step->filter));
  ASSERT_EQ(a.step->GetInteractionArgs().size(), 1u);
  // The arguments are held through a base type, so the cast also proves that the one entry is a
  // placement record.
  const auto* record = dynamic_cast<const PlacementArgs*>(a.step->GetInteractionArgs()[0].get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, Condition::Placement);
  EXPECT_EQ(record->target.get(), a.slot->transform());
}

TEST_F(PlacementActionTest, ADropOnTheTargetSeatsTheObjectAndFinishesTheStep) {
  struct Case {
    bool legacy;
    bool vr;
    bool takesSnapRotation;
  };
  // The dropped object is turned by 30 degrees and snapRotation asks for 90. Only the legacy case
  // outside VR keeps the 30; a configuration that is not legacy, or VR, takes the 90. The position
  // snaps in all three cases.
  for (const Case c :
       {Case{true, false, false}, Case{false, false, true}, Case{true, true, true}}) {
    SCOPED_TRACE(::testing::Message() << "legacy " << c.legacy << ", vr " << c.vr);
    // The fixture lives through all the cases, so events of the previous round must go before the
    // exact comparison below.
    raised.clear();
    engine::Application::isVR(c.vr);
    Placed placed = Build("filter", 4);
    engine::Player::Run(1);
    placed.step->interactionConfiguration->legacy = c.legacy;
    engine::Transform* housing = placed.step->transform()->parent();
    placed.step->snapPosition = V(0, 0.5f, 0);
    placed.step->snapRotation = V(0, 90, 0);
    placed.step->BeginInteract(&device);
    // Detached with its world pose kept, as if carried away; without this the parent check below
    // would pass even if the drop never put the object back.
    placed.step->transform()->SetParent(nullptr, true);
    placed.step->transform()->SetPositionAndRotation(V(0, 0, 3),
                                                     engine::Quaternion::Euler(V(0, 30, 0)));
    placed.step->EndInteract(&device, 0);
    EXPECT_EQ(placed.step->transform()->parent(), housing);
    // snapPosition is read in the housing's space, so the expected value is the local position and
    // not the slot's world position at (0, 0, 3).
    ExpectNear(placed.step->transform()->localPosition(), V(0, 0.5f, 0));
    EXPECT_NEAR(placed.step->transform()->localEulerAngles().y, c.takesSnapRotation ? 90.0f : 30.0f,
                1e-2f);
    EXPECT_TRUE(placed.step->isFinished);
    // The comparison covers order as well: the general event comes before the one built from the
    // step's id.
    EXPECT_EQ(raised, (std::vector<std::string>{"Correct", "filterComplete"}));
    EXPECT_TRUE(device.trackedObjects.empty());
    // The VR flag is static and would otherwise leak into later tests.
    engine::Application::isVR(false);
    // The next round builds another step with the same id and bounds id, so this one is taken out
    // of play first.
    placed.step->sceneObject()->SetActive(false);
  }
}

TEST_F(PlacementActionTest, AMissStaysInChallengeAndGoesBackInTraining) {
  for (const bool challenge : {true, false}) {
    SCOPED_TRACE(challenge ? "challenge" : "training");
    Placed placed = Build("filter", 4);
    engine::Player::Run(1);
    placed.step->isChallenge = challenge;
    // The pose at the moment of BeginInteract is the one a miss returns to in training, so it has
    // to be set before that call.
    placed.step->transform()->SetPositionAndRotation(V(1, 0, 0), engine::Quaternion::identity);
    placed.step->BeginInteract(&device);
    placed.step->transform()->SetPositionAndRotation(V(2, 0, 0),
                                                     engine::Quaternion::Euler(V(0, 45, 0)));
    placed.step->EndInteract(&device, -1);
    // The rotation is back at once; the position eases back over half a second.
    EXPECT_NEAR(placed.step->transform()->eulerAngles().y, challenge ? 45.0f : 0.0f, 1e-2f);
    ExpectNear(placed.step->transform()->position(), V(2, 0, 0));
    Seconds(0.25f);
    const float midway = placed.step->transform()->position().x;
    if (challenge) {
      EXPECT_FLOAT_EQ(midway, 2.0f);
    } else {
      EXPECT_GT(midway, 1.0f);
      // After 17 of about 30 frames a linear move from 2 to 1 would stand near 1.43; being below
      // 1.1 means over nine tenths of the way is done.
      EXPECT_LT(midway, 1.1f) << "an ease-out curve is nearly there halfway";
    }
    // Another 20 frames bring the total to 37, past the 30 that half a second takes.
    Seconds(0.3f);
    ExpectNear(placed.step->transform()->position(), V(challenge ? 2.0f : 1.0f, 0, 0));
    EXPECT_FALSE(placed.step->isFinished);
    // A miss raises none of the recorded events, in challenge or in training.
    EXPECT_TRUE(raised.empty());
    placed.step->sceneObject()->SetActive(false);
  }
}

TEST_F(PlacementActionTest, InTrainingTheMatchingTargetsBlinkWhileTheObjectIsCarried) {
  for (const bool challenge : {false, true}) {
    SCOPED_TRACE(challenge ? "challenge" : "training");
    Placed placed = Build("filter", 4);
    // A target of another id never blinks.
    engine::SceneObject* elsewhere = engine::SceneObject::Create("Other slot");
    elsewhere->AddComponent<engine::BoxCollider>();
    elsewhere->AddComponent<ActionBounds>()->boundsId = 5;
    engine::Player::Run(1);
    placed.step->isChallenge = challenge;
    placed.step->BeginInteract(&device);
    // Build adds no highlight to the slot, so a component found here was put there by
    // BeginInteract. In challenge mode it must be missing altogether, not just inactive.
    auto* hint = placed.slot->GetComponent<InteractionHighlight>();
    EXPECT_EQ(elsewhere->GetComponent<InteractionHighlight>(), nullptr);
    if (challenge) {
      EXPECT_EQ(hint, nullptr);
      EXPECT_TRUE(placed.step->highlights.empty());
    } else {
      ASSERT_NE(hint, nullptr);
      EXPECT_TRUE(hint->isActive);
      EXPECT_TRUE(hint->matchCollider);
      ASSERT_EQ(placed.step->highlights.size(), 1u) << "the step's own bounds is left out";
      // Picking up again without a release in between must reuse the existing hint instead of
      // adding a second entry.
      placed.step->BeginInteract(&device);
      EXPECT_EQ(placed.step->highlights.size(), 1u) << "a hint is listed once";
      placed.step->EndInteract(&device, 0);
      EXPECT_FALSE(hint->isActive);
    }
    // Step, slot and the other target are separate root objects, so each is switched off by itself
    // before the next round builds a new slot with id 4.
    placed.step->sceneObject()->SetActive(false);
    placed.slot->sceneObject()->SetActive(false);
    elsewhere->SetActive(false);
  }
}

TEST_F(PlacementActionTest, SkippingSeatsTheObjectWithoutFinishingTheStep) {
  Placed placed = Build("filter", 4);
  engine::Player::Run(1);
  int clicks = 0;
  // Skipping still runs the click actions, once, although it neither finishes the step nor raises
  // a recorded event.
  placed.step->OnClickActions.AddListener([&clicks] { ++clicks; });
  engine::Transform* housing = placed.step->transform()->parent();
  placed.step->snapPosition = V(0, 0.5f, 0);
  placed.step->transform()->SetParent(nullptr, true);
  placed.step->Skip();
  EXPECT_EQ(placed.step->transform()->parent(), housing);
  ExpectNear(placed.step->transform()->localPosition(), V(0, 0.5f, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(placed.step->isFinished);
  EXPECT_TRUE(raised.empty());
}

TEST_F(PlacementActionTest, AnAxisConstraintBuildsAHundredUnitGuideThroughTheObject) {
  struct Case {
    UnifiedConstraintType constraint;
    TrackAxes axis;
    V start;
  };
  // The object stands at (1, 2, 3) turned 90 degrees about y: its own forward is world right.
  for (const Case c : {Case{UnifiedConstraintType::LockToAxes, TrackAxes::Z, V(1, 2, 53)},
                       Case{UnifiedConstraintType::LockToLocalAxes, TrackAxes::Z, V(51, 2, 3)},
                       Case{UnifiedConstraintType::LockToAxes, TrackAxes::Y, V(1, 52, 3)},
                       Case{UnifiedConstraintType::LockToAxes, TrackAxes::None, V(0, 0, 0)}}) {
    SCOPED_TRACE(static_cast<int>(c.constraint) * 10 + static_cast<int>(c.axis));
    auto* step = Make<PlacementAction>("Fuse");
    step->transform()->SetPositionAndRotation(V(1, 2, 3), engine::Quaternion::Euler(V(0, 90, 0)));
    step->grabbableConfiguration->ssConstraints = c.constraint;
    step->grabbableConfiguration->ssAxesConstraints = c.axis;
    engine::Player::Run(1);
    // The test fills in just the grabbable configuration; the interaction configuration read here
    // is the result of the step's first frame.
    ASSERT_TRUE(step->interactionConfiguration);
    EXPECT_EQ(step->interactionConfiguration->constraintType, ConstraintType::Line);
    EXPECT_TRUE(step->interactionConfiguration->ignoreRotation);
    LineGuide* guide = step->interactionConfiguration->constraintLine.get();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->name(), "Fuse LineGuide");
    ExpectNear(guide->start->transform()->position(), c.start);
    // The end mirrors the start through the object: for a start of (1, 2, 53) it is (2, 4, 6) -
    // (1, 2, 53) = (1, 2, -47).
    const V end = c.axis == TrackAxes::None ? V(0, 0, 0) : V(1, 2, 3) * 2.0f - c.start;
    ExpectNear(guide->end->transform()->position(), end);
    step->sceneObject()->SetActive(false);
  }
}

TEST_F(PlacementActionTest, APlaneOrLineConstraintBecomesTheDevicesOnlyInALegacyConfiguration) {
  struct Case {
    UnifiedConstraintType constraint;
    bool legacy;
    ConstraintType expected;
  };
  // Plane and guide are supplied in every case, so the outcome depends on the constraint and the
  // legacy flag alone. The last row shows that a legacy configuration without a constraint gets
  // none, yet still ignores rotation.
  for (const Case c :
       {Case{UnifiedConstraintType::LockToPlane, true, ConstraintType::SingleCollider},
        Case{UnifiedConstraintType::LockToLine, true, ConstraintType::Line},
        Case{UnifiedConstraintType::LockToPlane, false, ConstraintType::None},
        Case{UnifiedConstraintType::NONE, true, ConstraintType::None}}) {
    SCOPED_TRACE(static_cast<int>(c.constraint) * 10 + (c.legacy ? 1 : 0));
    auto* step = Make<PlacementAction>("Cover");
    engine::SceneObject* wall = engine::SceneObject::Create("Wall");
    auto* plane = wall->AddComponent<engine::BoxCollider>();
    auto* guide = engine::SceneObject::Create("Rail")->AddComponent<LineGuide>();
    step->PlacementGuide = guide;
    step->grabbableConfiguration->collidingPlane = plane;
    step->grabbableConfiguration->ssConstraints = c.constraint;
    // Set before the first frame, because that is when the step carries its constraint over into
    // this configuration.
    step->interactionConfiguration = std::make_shared<InteractionConfiguration>();
    step->interactionConfiguration->legacy = c.legacy;
    engine::Player::Run(1);
    const InteractionConfiguration& config = *step->interactionConfiguration;
    EXPECT_EQ(config.constraintType, c.expected);
    EXPECT_EQ(config.ignoreRotation, c.legacy);
    if (c.expected == ConstraintType::SingleCollider) {
      EXPECT_EQ(config.constraintPlane.get(), plane);
      EXPECT_EQ(wall->layer(), 2) << "the plane is on \"Ignore Raycast\"";
    }
    if (c.expected == ConstraintType::Line) {
      EXPECT_EQ(config.constraintLine.get(), guide);
    }
    step->sceneObject()->SetActive(false);
  }
}

TEST_F(PlacementActionTest, WithoutATargetOrOwnBoundsOnlySkippingSeatsTheStep) {
  struct Case {
    bool target;
    bool ownBounds;
    const char* logged;
  };
  for (const Case c :
       {Case{false, true, "has no drop target"}, Case{true, false, "has no bounds of its own"}}) {
    SCOPED_TRACE(c.logged);
    // Cleared for each case, so that the count of one below belongs to this step alone.
    log.Clear();
    Placed placed = Build("filter", 4, c.target, c.ownBounds);
    engine::Player::Run(1);
    placed.step->snapPosition = V(0, 0.5f, 0);
    // The second attempt shows that the warning is given once per step and not on every pick-up or
    // drop.
    for (int attempt = 0; attempt < 2; ++attempt) {
      placed.step->BeginInteract(&device);
      // Index 0 would be a hit for a complete step; here it must not finish the step or raise an
      // event.
      placed.step->EndInteract(&device, 0);
    }
    EXPECT_FALSE(placed.step->isFinished);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.logged), 1u);
    placed.step->transform()->SetParent(nullptr, true);
    // Skipping uses neither the slot nor the step's own bounds, so it still seats the object under
    // its housing.
    placed.step->Skip();
    ExpectNear(placed.step->transform()->localPosition(), V(0, 0.5f, 0));
    placed.step->sceneObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
