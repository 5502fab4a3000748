/*
 * Walks zoom zones through their whole cycle: a hand enters, the outline shows, a dwell of two
 * seconds or a button click opens the zone, the rig is scaled and moved, and closing brings it
 * home. Frames last 0.02 s, so the counts given to Player::Run stand for times, and the dwell
 * tests stop just short of two seconds and then just past them. The zones share static state,
 * namely the zone now showing, the current scale and the callbacks, so many checks concern who
 * sets and clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionState.h"
#include "navigation/TeleportScale.h"
#include "navigation/vr/ScaleTeleport.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

constexpr const char* kOutline = "VR/Square_zoomOutline";

// A zoom zone "Zone" 4 m in front of the rig, with a trigger box, an outline template
// with its open and close buttons, and hands (kinematic spheres tagged "VrObject").
class ScaleTeleportTest : public VrFixture {
 protected:
  void SetUp() override {
    VrFixture::SetUp();
    // The template has to be registered before a zone is built, because a zone that finds none has
    // already logged its warning by the time Zone returns.
    engine::Resources::RegisterTemplate(kOutline, [](SceneObject& root) {
      SceneObject* close = SceneObject::Create("Close Canvas", root.transform());
      SceneObject::Create("Close Button", close->transform())->AddComponent<engine::Button>();
      SceneObject* open = SceneObject::Create("Open Canvas", root.transform());
      SceneObject::Create("Open Button", open->transform())->AddComponent<engine::Button>();
    });
    // The callback list is static and not tied to one zone, so scales records the changes of
    // successive zones in order.
    ScaleTeleport::onZoomChangedCallback().push_back(
        engine::Delegate<float>([this](float scale) { scales.push_back(scale); }));
  }
  void TearDown() override {
    engine::Resources::UnregisterTemplate(kOutline);
    VrFixture::TearDown();
  }
  ScaleTeleport* Zone(float amount, Vector3 at = Vector3(0.0f, 0.0f, 4.0f)) {
    SceneObject* object = SceneObject::Create("Zone");
    object->transform()->position(at);
    // The object stays inactive until the scale amount and the trigger box are in place, because
    // the zone checks its amount when it starts and disables itself if the value is unusable. The
    // one frame run afterwards lets that start happen.
    object->SetActive(false);
    auto* zone = object->AddComponent<ScaleTeleport>();
    zone->scaleAmount = amount;
    object->AddComponent<engine::BoxCollider>()->isTrigger = true;
    object->SetActive(true);
    Player::Run(1);
    return zone;
  }
  // Runs no frame itself, so a zone notices the hand only once the caller advances the player.
  SceneObject* Hand(const char* name, Vector3 at) {
    SceneObject* hand = SceneObject::Create(name);
    hand->tag("VrObject");
    hand->transform()->position(at);
    hand->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    hand->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return hand;
  }
  std::vector<float> scales;
};

TEST_F(ScaleTeleportTest, OpeningScalesTheRigAndMovesItTowardTheZoneByWhatItShrinks) {
  struct Case {
    float amount;
    Vector3 position;
    float scale;
  };
  // The rig moves by the distance times what it shrinks: 4 m * (1 - 0.25) = 3 m for the first
  // case. Growing to 2.0 shrinks nothing, so the rig stays at the origin and only its scale
  // changes.
  for (const Case& c :
       {Case{0.25f, Vector3(0.0f, 0.0f, 3.0f), 0.25f}, Case{2.0f, Vector3(), 2.0f}}) {
    ScaleTeleport* zone = Zone(c.amount);
    zone->OpenTeleportZoom();
    // 130 frames are 2.6 s, enough for the move and the scaling to finish.
    Player::Run(130);
    const Vector3 at = rigObject->transform()->position();
    EXPECT_NEAR(at.z, c.position.z, 1e-3f) << c.amount;
    EXPECT_NEAR(rigObject->transform()->localScale().x, c.scale, 1e-4f) << c.amount;
    EXPECT_TRUE(zone->open);
    EXPECT_FLOAT_EQ(ScaleTeleport::currentScale(), c.amount);
    EXPECT_TRUE(zone->closeCanvas->activeSelf());
    EXPECT_FALSE(zone->openCanvas->activeSelf());
    // Back at once before the next case.
    ScaleTeleport::showing(zone);
    ScaleTeleport::ReturnToNormal();
    EXPECT_EQ(rigObject->transform()->position(), Vector3());
    EXPECT_FLOAT_EQ(rigObject->transform()->localScale().x, 1.0f);
    EXPECT_EQ(ScaleTeleport::showing(), nullptr);
    engine::Object::DestroyImmediate(zone->sceneObject());
  }
  // One call for each opening and one for each return: the value reported is the target scale, not
  // the steps in between.
  EXPECT_EQ(scales, (std::vector<float>{0.25f, 1.0f, 2.0f, 1.0f}));
}

// World-space views (notification windows) follow the zoom through the shared teleport
// scale: opening a zone and returning to normal reach them.
TEST_F(ScaleTeleportTest, WorldSpaceViewsHearTheZoom) {
  std::vector<float> heard;
  VR::TeleportScale::onZoomChangedCallback().Add(
      engine::Delegate<float>([&heard](float scale) { heard.push_back(scale); }));
  ScaleTeleport* zone = Zone(0.5f);
  zone->OpenTeleportZoom();
  Player::Run(130);
  // TeleportScale is a separate type from ScaleTeleport, so this shows that the zone passes its
  // scale on.
  EXPECT_FLOAT_EQ(VR::TeleportScale::currentScale(), 0.5f);
  ScaleTeleport::showing(zone);
  ScaleTeleport::ReturnToNormal();
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ScaleTeleportTest, AHandThatLeavesBeforeTwoSecondsStartsTheCountAgain) {
  ScaleTeleport* zone = Zone(0.5f);
  SceneObject* hand = Hand("Left hand", Vector3(0.0f, 0.0f, 4.0f));
  Player::Run(95);  // 1.9 s
  EXPECT_EQ(ScaleTeleport::showing(), zone);
  // The outline comes first: after 1.9 s it is open while the zone itself is still waiting for the
  // full two seconds.
  EXPECT_TRUE(zone->outlineOpen());
  EXPECT_FALSE(zone->open);
  hand->transform()->position(Vector3(0.0f, 0.0f, 10.0f));
  Player::Run(3);
  EXPECT_EQ(ScaleTeleport::showing(), nullptr);
  // Not compared with zero, since the three frames since the hand moved may already have added up
  // to 0.06 s.
  EXPECT_LT(zone->timer, 0.1f);
  hand->transform()->position(Vector3(0.0f, 0.0f, 4.0f));
  // 1.8 s of the new stay. Had the first 1.9 s been kept, the zone would have opened long before;
  // the 15 frames below bring the new count to 2.1 s.
  Player::Run(90);
  EXPECT_FALSE(zone->open);
  Player::Run(15);
  EXPECT_TRUE(zone->open);
}

// The empty outline counts towards hiding itself; a hand arriving then still dwells 2 s.
TEST_F(ScaleTeleportTest, AHandArrivingWhileTheEmptyOutlineShowsStillWaitsTwoSeconds) {
  ScaleTeleport* zone = Zone(0.5f);
  Player::Run(75);  // 1.5 s with the outline shown and no hand
  Hand("Left hand", Vector3(0.0f, 0.0f, 4.0f));
  // With one shared count the zone would open here, at 1.5 + 1.8 = 3.3 s. Counted from the hand's
  // arrival it is 1.8 s, and 2.1 s after the next 15 frames.
  Player::Run(90);  // 1.8 s
  EXPECT_FALSE(zone->open);
  Player::Run(15);
  EXPECT_TRUE(zone->open);
}

TEST_F(ScaleTeleportTest, TheCloseButtonEmptiesTheHandsAndClearsShowingWithAHandStillInside) {
  ScaleTeleport* zone = Zone(0.5f);
  SceneObject* left = Hand("Left hand", Vector3(0.0f, 0.0f, 4.0f));
  SceneObject* right = Hand("Right hand", Vector3(0.1f, 0.0f, 4.0f));
  Player::Run(110);
  ASSERT_TRUE(zone->open);
  EXPECT_EQ(zone->handInPortal.size(), 2u);
  ASSERT_TRUE(zone->closeButton);
  // Both hands are still in the box, so no exit will have removed them; closing has to empty the
  // list and clear the showing zone itself.
  zone->closeButton->onClick.Invoke();
  EXPECT_TRUE(zone->handInPortal.empty());
  EXPECT_EQ(ScaleTeleport::showing(), nullptr);
  EXPECT_FALSE(zone->open);
  // The hands leave (else they would open it again); the headset fades back in while the
  // rig tweens home.
  left->transform()->position(Vector3(0.0f, 0.0f, 20.0f));
  right->transform()->position(Vector3(0.0f, 0.0f, 20.0f));
  Player::Run(160);
  EXPECT_NEAR(rigObject->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rigObject->transform()->position().z, 0.0f, 1e-4f);
  EXPECT_FALSE(fadeMesh->activeSelf());
}

TEST_F(ScaleTeleportTest, PointingAtTheOpenButtonOpensTheOutlineAndItsClickOpensTheZone) {
  ScaleTeleport* zone = Zone(0.5f);
  ASSERT_TRUE(zone->openButton);
  // The template adds only a Button, so the hover component must have been put there by the zone.
  auto* hover = zone->openButton->GetComponent<ZoomOpenButtonHover>();
  ASSERT_NE(hover, nullptr);
  engine::PointerEventData data;
  hover->OnPointerEnter(data);
  EXPECT_TRUE(zone->outlineOpen());
  hover->OnPointerExit(data);
  EXPECT_FALSE(zone->outlineOpen());
  // A click needs neither a hand nor the dwell, and it opens the zone before another frame runs.
  zone->openButton->onClick.Invoke();
  EXPECT_TRUE(zone->open);
  EXPECT_EQ(ScaleTeleport::showing(), zone);
}

TEST_F(ScaleTeleportTest, ClosingPutsTheOpenButtonsActionBackIntoItsStartState) {
  ScaleTeleport* zone = Zone(0.5f);
  // Added after the zone has started, so the zone has to look for the action later than its own
  // start.
  auto* action = zone->openButton->sceneObject()->AddComponent<InteractionSystem::ActionObject>();
  action->states = {std::make_shared<InteractionSystem::InteractionState>("Animation Start"),
                    std::make_shared<InteractionSystem::InteractionState>("Pressed")};
  action->TransitionToState("Pressed");
  zone->OpenTeleportZoom();
  Player::Run(130);
  // Opening leaves the action's state alone; only the close below resets it.
  EXPECT_EQ(action->CurrentStateName, "Pressed");
  zone->CloseTeleportZoom(false);
  EXPECT_EQ(action->CurrentStateName, "Animation Start");
}

TEST_F(ScaleTeleportTest, AScaleAmountThatIsNotPositiveIsRefused) {
  // NaN is neither above nor below zero, so a test for amount <= 0 alone would let it through.
  for (float amount : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    ScaleTeleport* zone = Zone(amount);
    EXPECT_FALSE(zone->enabled()) << amount;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "positive scale amount")) << amount;
    Hand("Hand", Vector3(0.0f, 0.0f, 4.0f));
    // 2.4 s is longer than the dwell, so a working zone would have opened by now.
    Player::Run(120);
    EXPECT_FALSE(zone->open) << amount;
    EXPECT_EQ(rigObject->transform()->localScale().x, 1.0f) << amount;
    engine::Object::DestroyImmediate(zone->sceneObject());
  }
}

TEST_F(ScaleTeleportTest, AZoneWithoutItsOutlineTemplateNeverMovesTheRig) {
  // Has to come before Zone, which would otherwise find the fixture's template.
  engine::Resources::UnregisterTemplate(kOutline);
  ScaleTeleport* zone = Zone(0.5f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No zoom outline template"));
  Hand("Hand", Vector3(0.0f, 0.0f, 4.0f));
  // Both ways in are tried: a hand that dwells for 3 s, then a direct call.
  Player::Run(150);
  zone->OpenTeleportZoom();
  Player::Run(130);
  EXPECT_FALSE(zone->open);
  EXPECT_EQ(rigObject->transform()->position(), Vector3());
  EXPECT_FLOAT_EQ(rigObject->transform()->localScale().x, 1.0f);
}

TEST_F(ScaleTeleportTest, ADestroyedShowingZoneLetsTheOthersListenAgain) {
  ScaleTeleport* first = Zone(0.5f);
  ScaleTeleport* second = Zone(0.5f, Vector3(3.0f, 0.0f, 0.0f));
  Hand("Hand", Vector3(0.0f, 0.0f, 4.0f));
  // 0.1 s is enough for the zone to become the showing one but far from enough to open it.
  Player::Run(5);
  ASSERT_EQ(ScaleTeleport::showing(), first);
  engine::Object::DestroyImmediate(first->sceneObject());
  // The showing zone is held in static state that outlives it, so destruction must clear it. A
  // stale pointer would keep the second zone from reacting to its hand.
  EXPECT_EQ(ScaleTeleport::showing(), nullptr);
  Hand("Other hand", Vector3(3.0f, 0.0f, 0.0f));
  Player::Run(5);
  EXPECT_EQ(ScaleTeleport::showing(), second);
}

}  // namespace
}  // namespace Quorvanta::VR::testing
