/*
 * Drives the main UI manager both as a flat screen canvas and as a VR display worn on the wrist.
 * The VR tests build a small rig, turn off the component that follows the wrist, place the display
 * at chosen angles from the eyes and run frames to see whether it shows. Visibility depends on the
 * loading flag, the facing test with its two limits, the position lock and the portal trigger. VR
 * mode, the loading flag and the screen size are static, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/IPortalHandTrigger.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::Tests {
namespace {

class TestPortalTrigger : public engine::Behaviour, public UI::IPortalHandTrigger {
 public:
  QV_CLONEABLE(TestPortalTrigger)
  bool inPortal = false;
  bool isInPortal() const override { return inPortal; }
};

class MainUIManagerTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    engine::Application::isVR(false);
    Json::JsonLoaderObject::finishedLoading() = false;
    engine::Screen::Reset();
    EngineTest::TearDown();
  }

  // A VR wrist display on a rig with a left controller, its follower off so that the
  // test places it; the eyes at the origin looking along +z.
  MainUIManager* BuildVr() {
    engine::Application::isVR(true);
    engine::SceneObject* eyes = engine::SceneObject::Create("Main Camera");
    eyes->tag("MainCamera");
    ui = eyes->AddComponent<engine::Camera>();
    engine::SceneObject* rig = engine::SceneObject::Create("Rig");
    engine::SceneObject* left = engine::SceneObject::Create("LeftController", rig->transform());
    engine::SceneObject* pivot = engine::SceneObject::Create("MyPivot", left->transform());
    // The follower is expected to take this node as its target, so its name is part of what the
    // wrist test checks.
    engine::SceneObject::Create("MainUITrigger", pivot->transform());
    trigger =
        engine::SceneObject::Create("Portal", left->transform())->AddComponent<TestPortalTrigger>();
    engine::SceneObject* dialogs = engine::UIFactory::CreateUIObject("DialogManager");
    dialogs->AddComponent<UI::DialogManager>();

    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Main UI");
    auto* manager = canvas->sceneObject()->AddComponent<MainUIManager>();
    // This call comes before the lines that use lateParentTo. It takes the rig's transform, under
    // which the display is expected to hang afterwards.
    manager->SetUpForVR(rig->transform());
    manager->uiCamera(ui);
    // Must happen before the first frame and stay so while a test calls Place, because an active
    // follower would move the display back to the wrist.
    manager->lateParentTo->enabled(false);
    engine::Player::Run(1);
    return manager;
  }

  // Puts the display `gaze` degrees off the line of sight, its face towards the eyes.
  static void Place(MainUIManager* manager, float gaze) {
    // The display sits one unit from the eyes in the horizontal plane: 30 degrees gives (0.5, 0,
    // 0.87). Its rotation follows the same direction, so the face angle stays at zero and the gaze
    // angle alone decides the facing test.
    const float rad = gaze * 3.14159265f / 180.0f;
    const engine::Vector3 at(std::sin(rad), 0.0f, std::cos(rad));
    manager->transform()->position(at);
    manager->transform()->rotation(engine::Quaternion::LookRotation(at));
  }

  engine::Camera* ui = nullptr;
  TestPortalTrigger* trigger = nullptr;
};

TEST_F(MainUIManagerTest, ScalerReferenceFollowsTheDisplay) {
  engine::Screen::SetResolution(1920, 1080);
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Main UI");
  auto* manager = canvas->sceneObject()->AddComponent<MainUIManager>();
  engine::Player::Run(1);
  EXPECT_EQ(manager->canvasScaler->referenceResolution, engine::Vector2(1200.0f, 562.5f));
  EXPECT_EQ(manager->canvasScaler->matchWidthOrHeight, 0.5f);
  EXPECT_EQ(manager->canvasScaler->uiScaleMode,
            engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(manager->canvasGroup->alpha(), 1.0f) << "flat: shown";
  manager->OverrideCanvasScaler(2.0f);
  EXPECT_EQ(manager->canvasScaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ConstantPixelSize);
}

TEST_F(MainUIManagerTest, FacingHasHysteresis) {
  struct Case {
    bool lookedAt;
    float gaze, face;
    bool result;
  };
  // Turning on needs smaller angles than staying on. A gaze of 50 fails for a hidden display but
  // keeps a visible one, and 40 for both angles turns it on. Once on, 59 for both still holds,
  // while 60 in either angle alone is enough to turn it off. The gap stops the display from
  // flickering at a single limit.
  for (const Case& c :
       {Case{false, 50, 0, false}, Case{false, 40, 40, true}, Case{true, 50, 0, true},
        Case{true, 59, 59, true}, Case{true, 60, 0, false}, Case{true, 0, 60, false}}) {
    SCOPED_TRACE(testing::Message() << c.lookedAt << " " << c.gaze << " " << c.face);
    EXPECT_EQ(MainUIManager::FacingTest(c.lookedAt, c.gaze, c.face), c.result);
  }
}

TEST_F(MainUIManagerTest, WristDisplayStaysHiddenUntilLoadedThenFollowsTheGaze) {
  MainUIManager* manager = BuildVr();
  EXPECT_EQ(manager->canvas->renderMode(), engine::RenderMode::WorldSpace);
  EXPECT_EQ(manager->transform()->parent(), engine::SceneObject::Find("Rig")->transform());
  EXPECT_EQ(manager->lateParentTo->target->name(), "MainUITrigger");
  EXPECT_EQ(manager->portalHandTrigger.get(), trigger);
  EXPECT_EQ(UI::DialogManager::Instance()->GetComponent<engine::Canvas>()->renderMode(),
            engine::RenderMode::WorldSpace);

  // Ten degrees is well inside the limit, so the loading flag is what keeps the display hidden.
  Place(manager, 10);
  engine::Player::Run(30);
  EXPECT_EQ(manager->canvasGroup->alpha(), 0.0f) << "not before the scenario has loaded";

  Json::JsonLoaderObject::finishedLoading() = true;
  // The display moves to 50 degrees before another frame runs. Had the earlier placement at 10
  // already counted as facing, the wider limit would keep it on here, so this also shows that the
  // state stayed off during loading.
  Place(manager, 50);
  engine::Player::Run(30);
  EXPECT_FALSE(manager->isFacingHeadset()) << "50 degrees does not turn it on";
  Place(manager, 30);
  engine::Player::Run(30);
  EXPECT_TRUE(manager->isFacingHeadset());
  EXPECT_EQ(manager->canvasGroup->alpha(), 1.0f);
  Place(manager, 50);
  // Two frames are enough because the facing state is checked here and not the alpha. The longer
  // runs of 30 frames leave time for the fade to finish.
  engine::Player::Run(2);
  EXPECT_TRUE(manager->isFacingHeadset()) << "stays on until 60 degrees";
  Place(manager, 61);
  engine::Player::Run(30);
  EXPECT_FALSE(manager->isFacingHeadset());
  EXPECT_EQ(manager->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(manager->canvasGroup->interactable());
  EXPECT_NE(manager->boxCollider.get(), nullptr);
  EXPECT_EQ(manager->boxCollider->size, engine::Vector3(500, 500, 1));
}

TEST_F(MainUIManagerTest, LockShowsAtOnceAndPortalHidesAtOnce) {
  MainUIManager* manager = BuildVr();
  Json::JsonLoaderObject::finishedLoading() = true;
  // At 80 degrees the facing test fails under both limits, so the lock alone can make the display
  // visible.
  Place(manager, 80);
  manager->WWAttention();
  EXPECT_TRUE(manager->attentionActive());
  manager->LockPosition(true);
  // A single frame, in contrast to the 30 given to a normal fade, shows that the lock goes
  // straight to full alpha.
  engine::Player::Run(1);
  EXPECT_EQ(manager->canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(manager->isFacingHeadset());
  EXPECT_FALSE(manager->attentionActive()) << "locking cancels the pulse";
  EXPECT_FALSE(manager->lateParentTo->enabled());

  manager->LockPosition(false);
  EXPECT_TRUE(manager->lateParentTo->enabled()) << "released: follows the wrist again";
  // Releasing the lock has just turned the follower on, so it must be switched off again before
  // the display is placed by hand.
  manager->lateParentTo->enabled(false);
  Place(manager, 10);
  // At 10 degrees the display would otherwise count as looked at. The portal takes precedence and
  // skips the fade, and once the hand has left it the display comes back by itself.
  trigger->inPortal = true;
  engine::Player::Run(1);
  EXPECT_EQ(manager->canvasGroup->alpha(), 0.0f) << "hidden at once, even when looked at";
  EXPECT_FALSE(manager->isFacingHeadset());
  trigger->inPortal = false;
  engine::Player::Run(30);
  EXPECT_EQ(manager->canvasGroup->alpha(), 1.0f);
}

TEST_F(MainUIManagerTest, WristWidgetLayerAfterThreeSeconds) {
  MainUIManager* manager = BuildVr();
  const int32_t layer = engine::Layers::NameToLayer(MainUIManager::kWristWidgetLayer);
  // A negative result means that the layer name is unknown. Going on with it would let the first
  // check below pass without proving anything.
  ASSERT_GE(layer, 0);
  // At sixty frames a second, three seconds are 180 frames. BuildVr has already run one, so the
  // two checks fall at frames 171 and 191, on either side of that point.
  engine::Player::Run(170);
  EXPECT_NE(manager->sceneObject()->layer(), layer);
  engine::Player::Run(20);
  EXPECT_EQ(manager->sceneObject()->layer(), layer);
}

}  // namespace
}  // namespace Quorvanta::Tests
