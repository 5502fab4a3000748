/*
 * Checks how a wire's control points are fitted to guide nodes, how a failed drop returns the free
 * end, and how holding, stepping, tweening or a wire check starts and stops a wire's animation.
 * Make builds a wire and its placement action, and the tests then call the action or an
 * interaction directly and step frames with Player::Frame. Where another object is to drive the
 * wire, a control point is first moved under that object and OnJsonLoad is called to link the two.
 * Results are read from point names, the action's tweenList and the wire's animating flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Player.h"
#include "instruments/WireMesh.h"
#include "instruments/WirePlacementAction.h"
#include "instruments/WireReference.h"
#include "interaction/Interaction.h"
#include "interaction/SimpleAction.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using engine::Transform;
using engine::Vector3;

class WirePlacementTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The container is static and outlives a test's scene, so it is emptied here, before the base
    // class tears the engine down, and nothing carries over to the next test.
    WireMesh::vertexColorMats.clear();
    EngineTest::TearDown();
  }
  // A wire of `points` control points under it, its last one the free end, and `guides`
  // guide nodes along z.
  void Make(int points, int guides) {
    // Needs at least one point, because back() below is read without a check. Calling it again in
    // one test builds a second wire and moves the fixture's pointers to it; the earlier wire stays
    // in the scene.
    engine::SceneObject* object = engine::SceneObject::Create("Wire");
    wire = object->AddComponent<WireMesh>();
    for (int i = 0; i < points; ++i) {
      engine::SceneObject* point = engine::SceneObject::Create("P" + std::to_string(i));
      point->transform()->SetParent(object->transform(), false);
      // Point i sits at x = i while guide i sits at z = i, so beyond index 0 a point's start can't
      // be mistaken for the place it should glide to.
      point->transform()->localPosition({static_cast<float>(i), 0, 0});
      wire->controlPoints.emplace_back(point->transform());
    }
    action = object->AddComponent<WirePlacementAction>();
    action->mouseNode = wire->controlPoints.back();
    for (int i = 0; i < guides; ++i) {
      engine::SceneObject* guide = engine::SceneObject::Create("G" + std::to_string(i));
      guide->transform()->SetParent(object->transform(), false);
      guide->transform()->localPosition({0, 0, static_cast<float>(i)});
      action->guideNodes.emplace_back(guide->transform());
    }
    engine::Player::Frame();  // start steps
    // Comes last, when the points, the guides and the free end are all in place; the failed-drop
    // test compares against the position the free end has at this moment.
    action->InitPlacementAction("PlacementAction");
  }
  std::vector<std::string> PointNames() const {
    std::vector<std::string> names;
    for (const auto& point : wire->controlPoints)
      names.push_back(point->sceneObject()->name());
    return names;
  }
  // Counts the tweens in the action's list that carry this name; a null entry adds nothing.
  size_t Named(const std::string& tweenName) const {
    size_t count = 0;
    for (const auto& tween : action->tweenList)
      count += tween && tween->name == tweenName;
    return count;
  }
  WireMesh* wire = nullptr;
  WirePlacementAction* action = nullptr;
};

// The first and last points survive in each case. With 3 points and 5 guides, two fillers go in
// right after P0; with 5 points and 3 guides, P2 and P3 are dropped and the free end P4 moves up
// to third place; equal counts change nothing.
TEST_F(WirePlacementTest, SeatingGivesTheWireOnePointPerGuideNode) {
  struct Case {
    int points;
    int guides;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {3, 5, {"P0", "FillerNode", "FillerNode", "P1", "P2"}},
      {5, 3, {"P0", "P1", "P4"}},
      {2, 2, {"P0", "P1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.guides) + " guides");
    Make(c.points, c.guides);
    action->OnPlaceActions();
    EXPECT_EQ(PointNames(), c.names);
    // Each guide node yields three tweens, so 5 guides give 15. This is an assertion because the
    // index arithmetic below relies on that many entries being there.
    ASSERT_EQ(Named("On Finish"), 3u * static_cast<size_t>(c.guides));
    // Each control point glides onto its own guide node.
    for (size_t i = 0; i < wire->controlPoints.size(); ++i) {
      // The seating tweens are the last entries of the list, in groups of three with the position
      // tween first. For 5 guides and 15 entries, point 2 is at 15 - 15 + 6 = 6.
      const auto& position = action->tweenList[action->tweenList.size() - 3 * c.guides + 3 * i];
      EXPECT_EQ(position->target.get(), wire->controlPoints[i].get());
      EXPECT_EQ(position->end, action->guideNodes[i]->localPosition());
    }
    // A second finish replaces the first set of glides.
    action->OnPlaceActions();
    // The count stays at 15 for 5 guides; a second set added to the first would make it 30.
    EXPECT_EQ(Named("On Finish"), 3u * static_cast<size_t>(c.guides));
  }
}

// Two wires that can't be seated: one with a guide node missing in the middle, and one whose
// single point would have to be both ends. A missing guide cancels the whole seating, not just the
// point that would have used it, so no glide is added and the names stay as they were.
TEST_F(WirePlacementTest, ASeatThatCannotBeMadeIsSkipped) {
  Make(3, 3);
  action->guideNodes[1] = nullptr;
  action->OnPlaceActions();
  EXPECT_EQ(PointNames(), (std::vector<std::string>{"P0", "P1", "P2"}));
  EXPECT_EQ(Named("On Finish"), 0u);

  Make(1, 3);
  action->OnPlaceActions();
  EXPECT_EQ(wire->controlPoints.size(), 1u);
}

TEST_F(WirePlacementTest, AFailedDropTweensOnlyTheFreeEndBack) {
  Make(3, 3);
  // Set before SnapToStart and short enough for the 30 frames below to outlast it.
  action->snapTweenTime = 0.1f;
  Transform* mouse = action->mouseNode.get();
  ASSERT_NE(action->startNode(), nullptr);
  EXPECT_EQ(action->startNode()->transform()->parent(), wire->transform());
  auto* body = mouse->sceneObject()->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // A kinematic body without gravity stays where its transform puts it, so physics can't pull the
  // free end away while it is dragged or tweened.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);

  const Vector3 home = mouse->localPosition();
  mouse->localPosition({5, 5, 5});
  action->SnapToStart();
  EXPECT_EQ(Named("Snap"), 3u);
  // A tween aimed at any other control point would bend the rest of the wire on a failed drop.
  for (const auto& tween : action->tweenList)
    EXPECT_EQ(tween->target.get(), mouse);
  for (int i = 0; i < 30; ++i)
    engine::Player::Frame();
  // Finished tweens leave the list, and the middle point is still at x = 1, where Make put it.
  EXPECT_EQ(Named("Snap"), 0u);
  EXPECT_LT(Vector3::Distance(mouse->localPosition(), home), 1e-4f);
  EXPECT_LT(Vector3::Distance(wire->controlPoints[1]->localPosition(), {1, 0, 0}), 1e-6f);
}

TEST_F(WirePlacementTest, ReferencesListWiresOnceAndStartAndStopTheirAnimation) {
  Make(2, 2);
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  auto* reference = plug->AddComponent<WireReference>();
  reference->AddWireMesh(wire);
  // The second call with the same wire is ignored; a duplicate entry would start and stop that
  // wire twice.
  reference->AddWireMesh(wire);
  EXPECT_EQ(reference->wires.size(), 1u);

  // This run is ended by the explicit call below, unlike the timed one of 0.05 seconds, which ends
  // by itself.
  reference->SetWiresMoving(true, -1.0f);
  EXPECT_TRUE(wire->animating());
  reference->SetWiresMoving(false, 0.0f);
  EXPECT_FALSE(wire->animating());

  // A timed animation ends by itself once its time has passed.
  reference->SetWiresMoving(true, 0.05f);
  EXPECT_TRUE(wire->animating());
  for (int i = 0; i < 10; ++i)
    engine::Player::Frame();
  EXPECT_FALSE(wire->animating());

  wire->sceneObject()->SetActive(false);
  // The timed run has already ended, so a false result here can only mean that this start was
  // refused.
  reference->SetWiresMoving(true, -1.0f);
  EXPECT_FALSE(wire->animating()) << "an inactive wire does not animate";
}

// Holding an interactive object animates the wires under it until it is let go.
TEST_F(WirePlacementTest, HoldingAnObjectMovesItsWires) {
  Make(2, 2);
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  auto* interaction = plug->AddComponent<InteractionSystem::Interaction>();
  // The point has to hang under the plug before OnJsonLoad runs, because that call puts a
  // WireReference on the object the point belongs to. Without the reference the plug's press would
  // have no wire to move.
  wire->controlPoints[1]->SetParent(plug->transform());
  wire->OnJsonLoad();
  ASSERT_NE(plug->GetComponent<WireReference>(), nullptr);
  interaction->BeginInteract(nullptr);
  EXPECT_TRUE(wire->animating());
  plug->transform()->position({0, 2, 0});
  // The curve is rebuilt while the wire animates, so one frame is needed after the plug moves. The
  // point was at y = 0, so lifting the plug by 2 puts the end of the curve at 2.
  engine::Player::Frame();
  EXPECT_NEAR(wire->curvePoints().back().y, 2.0f, 1e-5f) << "the tube follows";
  interaction->EndInteract(nullptr, -1);
  EXPECT_FALSE(wire->animating());
}

// A simple step takes the press through the base version, which sets its wires moving with
// no time limit; the release stops them whether the click completed or failed.
TEST_F(WirePlacementTest, ReleasingASimpleStepStopsTheWiresItsPressStarted) {
  // 0 is a completed click and -1 a failed one; only the first may mark the step finished.
  for (const int32_t success : {0, -1}) {
    SCOPED_TRACE(success);
    Make(2, 2);
    engine::SceneObject* breaker = engine::SceneObject::Create("Breaker");
    auto* step = breaker->AddComponent<InteractionSystem::SimpleAction>();
    wire->controlPoints[1]->SetParent(breaker->transform());
    wire->OnJsonLoad();
    engine::Player::Frame();
    step->BeginInteract(nullptr);
    // Asserted first, since a wire that had not started moving would make the check after the
    // release pass for nothing.
    ASSERT_TRUE(wire->animating());
    step->EndInteract(nullptr, success);
    EXPECT_FALSE(wire->animating());
    EXPECT_EQ(step->isFinished, success == 0);
  }
}

// A tween of an object with wires animates them for its time and stops them at its end.
TEST_F(WirePlacementTest, ATweenMovesTheWiresOfItsObjectUntilItEnds) {
  Make(2, 2);
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  auto* interaction = plug->AddComponent<InteractionSystem::Interaction>();
  wire->controlPoints[1]->SetParent(plug->transform());
  wire->OnJsonLoad();
  auto tween = std::make_shared<InteractionSystem::TweenerItem>();
  tween->name = "Lift";
  tween->start = plug->transform()->localPosition();
  tween->end = {0, 1, 0};
  tween->transitionTime = 0.1f;
  interaction->tweenList.push_back(tween);
  // Starts the listed tweens that carry this name, so the tween has to be in tweenList before the
  // call.
  interaction->DoTweens("Lift");
  EXPECT_TRUE(wire->animating());
  for (int i = 0; i < 30; ++i)
    engine::Player::Frame();
  EXPECT_FALSE(wire->animating());
  // If the animation stopped before the tween's last move, the curve would end short of y = 1.
  EXPECT_NEAR(wire->curvePoints().back().y, 1.0f, 1e-4f) << "the tube followed to the end";
}

// The wire check moves the wires of an object that has them and leaves the callback alone
// otherwise; the callback it returns runs the caller's step, then stops the wires.
TEST_F(WirePlacementTest, TheWireCheckMovesAnObjectsWiresAndStopsThemThroughTheCallback) {
  Make(2, 2);
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  auto* interaction = plug->AddComponent<InteractionSystem::Interaction>();
  wire->controlPoints[1]->SetParent(plug->transform());
  wire->OnJsonLoad();
  engine::SceneObject* bare = engine::SceneObject::Create("Bare");

  engine::Delegate<> none;
  // An object without wires and a null transform are both accepted. The callback is passed by
  // reference, so staying empty shows that nothing was wrapped into it.
  interaction->CheckWireReferences(bare->transform(), none, 5.0f);
  interaction->CheckWireReferences(nullptr, none, 5.0f);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(wire->animating());

  int ran = 0;
  engine::Delegate<> callback([&ran] { ++ran; });
  interaction->CheckWireReferences(plug->transform(), callback, 5.0f);
  EXPECT_TRUE(wire->animating());
  for (int i = 0; i < 5; ++i)
    engine::Player::Frame();
  EXPECT_TRUE(wire->animating()) << "still inside its five seconds";
  // Calling the wrapped callback after only five frames cuts the five seconds short: the caller's
  // step runs once and the wire stops at once.
  callback();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(wire->animating());
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
