// The VR lock of the resource bar and of resource windows: the bar's lock pins the main
// UI, a window's lock pins the window unless the main UI is pinned, and flat builds hide it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/tours/InteractionHelperController.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/VRLockButton.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/shell/MainUIManager.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ResourceBar;
using UI::ResourceUI::ResourceBarData;
using UI::ResourceUI::ResourceBarView;
using UI::ResourceUI::ResourceWindowData;
using UI::ResourceUI::ResourceWindowView;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::VRLockButton;

// Each test calls Build first, since the three member pointers stay null until it has run, then
// flips a lock's switch and reads the outcome from the lock's event, its icon, the main UI and the
// window. The bar singleton and the VR flag are global state, so SetUp and TearDown reset the bar
// and TearDown puts the flag back to flat. The tests cover the bar's lock taking precedence, a
// window's lock ending when the window closes, and flat mode raising nothing.
class VRLockButtonTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResourceBar::Reset();
  }
  void TearDown() override {
    ResourceBar::Reset();
    InteractionHelperController::queue().clear();
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  // The main UI, the bar and one window, drawn and started.
  void Build(bool vr) {
    // The mode is set before any object is made, so drawing and start-up both run with the mode
    // the test asked for.
    engine::Application::isVR(vr);
    mainUI =
        engine::UIFactory::CreateCanvas("Main UI")->sceneObject()->AddComponent<MainUIManager>();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
    auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    ResourceBar::Instance()->Draw(canvas->transform(), std::make_shared<ResourceBarData>("Bar"));
    bar = ResourceBar::Instance()->resourceElement.get();
    auto record = std::make_shared<ResourceWindowData>("Manual");
    loader->sceneData.push_back(record);
    record->Draw(canvas->transform(), true);
    window = record->windowView();
    engine::Player::Run(1);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(bar->vrLockButton.get(), nullptr);
    ASSERT_NE(window->vrLockButton.get(), nullptr);
  }
  // Follows the icon and its image data only when both are there; a lock lacking either gets the
  // fallback string, so the comparison fails instead of a null pointer being followed.
  static std::string Glyph(const VRLockButton& lock) {
    return lock.icon && lock.icon->iconImageData ? lock.icon->iconImageData->glyph->m_Name : "";
  }
  // Presses a lock as the learner does (its switch flips); what its event carried.
  static std::vector<bool> Press(VRLockButton& lock) {
    // The listener is not removed and can outlive this call, so it holds the list and the flag
    // through shared pointers rather than by reference. Clearing the flag mutes it: a second Press
    // on the same lock adds a listener with a list of its own, and the older one records nothing
    // more.
    auto heard = std::make_shared<std::vector<bool>>();
    auto listening = std::make_shared<bool>(true);
    lock.onToggleEvent.AddListener(&lock, [heard, listening](bool locked) {
      if (*listening) heard->push_back(locked);
    });
    // The new state is the opposite of the present one, so a press on an open lock asks to lock
    // and a press on a closed one asks to unlock. Only events raised during this assignment are
    // recorded.
    lock.toggle->isOn(!lock.toggle->isOn());
    *listening = false;
    return *heard;
  }
  MainUIManager* mainUI = nullptr;
  ResourceBarView* bar = nullptr;
  ResourceWindowView* window = nullptr;
};

TEST_F(VRLockButtonTest, TheBarLockPinsTheMainUIAndAWindowLockThenSpringsBack) {
  Build(true);
  VRLockButton& barLock = *bar->vrLockButton;
  EXPECT_FALSE(barLock.toggle->isOn()) << "every owner starts unlocked";
  EXPECT_EQ(Glyph(barLock), "unlock");

  // The bar's lock goes first and is left on, because the window's half of the test needs a pinned
  // main UI.
  std::vector<bool> heard = Press(barLock);
  ASSERT_FALSE(heard.empty());
  // Only the last value counts here, so one press may raise several events as long as the final
  // one says locked.
  EXPECT_TRUE(heard.back());
  EXPECT_TRUE(barLock.toggle->isOn());
  EXPECT_EQ(Glyph(barLock), "lock");
  EXPECT_TRUE(mainUI->isLocked());

  // With the main UI pinned, a window's lock request ends unlocked.
  VRLockButton& windowLock = *window->vrLockButton;
  heard = Press(windowLock);
  ASSERT_FALSE(heard.empty());
  // No event may carry true, not even one that is taken back at once. The check that something was
  // heard comes first, as silence would also give a count of 0.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), true), 0);
  EXPECT_FALSE(windowLock.toggle->isOn());
  EXPECT_EQ(Glyph(windowLock), "unlock");
  EXPECT_FALSE(window->isVRLocked());
}

TEST_F(VRLockButtonTest, AWindowLocksInTheWorldUntilItsNextTransition) {
  Build(true);
  window->ToggleWindow(true);
  Press(*window->vrLockButton);
  EXPECT_TRUE(window->isVRLocked());
  ASSERT_NE(window->canvas.get(), nullptr);
  EXPECT_EQ(window->canvas->renderMode(), engine::RenderMode::WorldSpace);
  // The locked window shares the main UI's parent, so it is a sibling of the main UI and not a
  // child of it.
  EXPECT_EQ(window->transform()->parent(), mainUI->transform()->parent())
      << "out of the docking area";
  // The pointer target follows the window's size and is on while locked; the locked
  // window turns towards the UI camera.
  window->rectTransform()->sizeDelta({300.0f, 200.0f});
  ASSERT_NE(window->boxCollider.get(), nullptr);
  EXPECT_EQ(window->boxCollider->size, engine::Vector3(300.0f, 200.0f, 1.0f));
  // The centre lies half the height up: 200 / 2 = 100, with no sideways shift.
  EXPECT_EQ(window->boxCollider->center, engine::Vector3(0.0f, 100.0f, 0.0f));
  auto* eye = engine::SceneObject::Create("UI camera")->AddComponent<engine::Camera>();
  mainUI->uiCamera(eye);
  window->transform()->position(engine::Vector3(0.0f, 0.0f, 2.0f));
  // Turned 90 degrees away from the direction it should face, the window has a clear angle to
  // lose. One frame need only make that angle smaller, not finish the turn.
  window->transform()->rotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  const engine::Quaternion facing = engine::Quaternion::LookRotation(engine::Vector3(0, 0, 1));
  const float before = engine::Quaternion::Angle(window->transform()->rotation(), facing);
  engine::Player::Run(1);
  EXPECT_TRUE(window->boxCollider->enabled());
  EXPECT_LT(engine::Quaternion::Angle(window->transform()->rotation(), facing), before);

  // Closing is the transition that ends the lock. The lock state and the switch are checked at
  // once, the collider only after another frame.
  window->ToggleWindow(false);
  EXPECT_FALSE(window->isVRLocked());
  EXPECT_FALSE(window->vrLockButton->toggle->isOn());
  engine::Player::Run(1);
  EXPECT_FALSE(window->boxCollider->enabled());
}

TEST_F(VRLockButtonTest, FlatBuildsHideTheLockAndNeverRaiseIt) {
  Build(false);
  for (VRLockButton* lock : {bar->vrLockButton.get(), window->vrLockButton.get()}) {
    EXPECT_FALSE(lock->sceneObject()->activeSelf());
    std::vector<bool> heard;
    lock->onToggleEvent.AddListener(lock, [&heard](bool locked) { heard.push_back(locked); });
    // The switch can still be set from code although its object is hidden, so the silence of the
    // event has to be checked separately.
    lock->toggle->isOn(true);
    EXPECT_TRUE(heard.empty());
  }
  // Both switches were turned on in the loop, yet opening the window must leave it and the main UI
  // unlocked.
  window->ToggleWindow(true);
  EXPECT_FALSE(window->isVRLocked());
  EXPECT_FALSE(mainUI->isLocked());
}

}  // namespace
}  // namespace Quorvanta::Tests
