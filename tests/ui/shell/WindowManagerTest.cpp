/*
 * Tests how windows are docked into regions, sized, faded and blocked. TestWindow answers the
 * manager's questions from plain fields, so a test can change an answer and ask for a new layout.
 * Build makes the canvas and the region tree and runs one frame; windows are then registered, and
 * either SetLayout applies the sizes or WindowTransition starts a fade. With SetLayout(true) the
 * sizes can be read at once, while transitions and the switch to edit mode need frames to finish.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/shell/WindowBlocker.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::WindowAlignment;
using UI::WindowManager;

// A window with settable answers.
class TestWindow : public engine::Behaviour, public UI::IWindow {
 public:
  QV_CLONEABLE(TestWindow)

  WindowAlignment alignment = WindowAlignment::MiddleCenter;
  // Reported as the minimum size, from which the manager computes its regions.
  float width = 0, height = 0;
  bool visible = true, locked = false;
  // The id of the running fade; -1 stands for none. WindowTransition writes it through the setter
  // below.
  int32_t tween = -1;
  int dirty = 0;

  // The cast gives null if the object has a plain Transform, so a test window must sit on an
  // object made by CreateUIObject.
  engine::RectTransform* rectTransform() const override {
    return dynamic_cast<engine::RectTransform*>(transform());
  }
  engine::CanvasGroup* canvasGroup() const override { return GetComponent<engine::CanvasGroup>(); }
  WindowAlignment windowAlignment() const override { return alignment; }
  float minWidth() const override { return width; }
  float minHeight() const override { return height; }
  bool isVisible() const override { return visible; }
  bool isVRLocked() const override { return locked; }
  int32_t activeTween() const override { return tween; }
  void activeTween(int32_t value) override { tween = value; }
  void SetDirty() override { ++dirty; }
};

class WindowManagerTest : public engine::testing::EngineTest {
 protected:
  // The VR flag belongs to the application and not to the fixture, so it is cleared here;
  // otherwise a VR test would change the layout of the tests after it.
  void TearDown() override {
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }

  // The docking area under a 1000 x 600 canvas, started.
  WindowManager* Build(bool vr) {
    // Set before the manager is created, so that it starts in the requested mode.
    engine::Application::isVR(vr);
    auto* root = engine::UIFactory::CreateUIObject("Root");
    auto* rootRect = dynamic_cast<engine::RectTransform*>(root->transform());
    rootRect->sizeDelta(engine::Vector2(1000, 600));
    auto* area = engine::UIFactory::CreateUIObject("Windows", root->transform());
    auto* manager = area->AddComponent<WindowManager>();
    const auto region = [&](const char* name, engine::Transform* parent) {
      return dynamic_cast<engine::RectTransform*>(
          engine::UIFactory::CreateUIObject(name, parent)->transform());
    };
    manager->top = region("Top", area->transform());
    manager->middle = region("Middle", area->transform());
    // Anchors at the corners and zero offsets make the middle region fill its parent. The left,
    // centre and right regions are children of it and share its width.
    manager->middle->anchorMin(engine::Vector2(0, 0));
    manager->middle->anchorMax(engine::Vector2(1, 1));
    manager->middle->offsetMin(engine::Vector2());
    manager->middle->offsetMax(engine::Vector2());
    manager->middleLeft = region("MiddleLeft", manager->middle.get());
    manager->middleCenter = region("MiddleCenter", manager->middle.get());
    manager->middleRight = region("MiddleRight", manager->middle.get());
    manager->bottom = region("Bottom", area->transform());
    // Lets the manager start before a test registers windows with it.
    engine::Player::Run(1);
    return manager;
  }

  // The window is made without a parent. Where it ends up in the hierarchy is therefore the
  // manager's doing.
  TestWindow* Window(WindowAlignment alignment, float width, float height) {
    auto* object = engine::UIFactory::CreateUIObject("Window");
    object->AddComponent<engine::CanvasGroup>();
    auto* window = object->AddComponent<TestWindow>();
    window->alignment = alignment;
    window->width = width;
    window->height = height;
    return window;
  }
};

TEST_F(WindowManagerTest, VrPanelTakesTheSumsOfTheRegions) {
  WindowManager* manager = Build(true);
  // The middle regions lie side by side, so their widths add up: 300 + 500 + 200 = 1000, which is
  // more than the top's 600. Their height is the tallest one's, 400, and the top's 50 is stacked
  // on it, giving 1000 x 450.
  for (auto [alignment, w, h] : {std::tuple{WindowAlignment::MiddleLeft, 300.f, 400.f},
                                 std::tuple{WindowAlignment::MiddleCenter, 500.f, 300.f},
                                 std::tuple{WindowAlignment::MiddleRight, 200.f, 100.f},
                                 std::tuple{WindowAlignment::Top, 600.f, 50.f}}) {
    manager->RegisterWindow(Window(alignment, w, h));
  }
  manager->SetLayout(true);
  EXPECT_EQ(manager->rectTransform()->sizeDelta(), engine::Vector2(1000, 450));
  EXPECT_EQ(manager->top->rect().height, 50.0f);
  EXPECT_EQ(manager->middleLeft->rect().width, 300.0f);
}

TEST_F(WindowManagerTest, NoVisibleWindowGivesEmptyRegions) {
  WindowManager* manager = Build(false);
  // Three windows that must take no space: one hidden, one VR-locked and one in world space. They
  // differ in docking, as the parent checks below show: only the hidden one is moved into its
  // region.
  auto* hidden = Window(WindowAlignment::MiddleLeft, 300, 200);
  hidden->visible = false;
  manager->RegisterWindow(hidden);
  auto* locked = Window(WindowAlignment::MiddleRight, 300, 200);
  locked->locked = true;
  manager->RegisterWindow(locked);
  auto* world = Window(WindowAlignment::WorldSpace, 300, 200);
  manager->RegisterWindow(world);
  manager->SetLayout(true);
  const auto sizes = manager->ComputeSizes();
  EXPECT_EQ(sizes.total, engine::Vector2(0, 0));
  EXPECT_EQ(manager->middleLeft->rect().width, 0.0f);
  // With both sides at zero width, the centre gets the whole 1000 of the canvas.
  EXPECT_EQ(manager->middleCenter->rect().width, 1000.0f);
  EXPECT_EQ(manager->middle->rect().height, 600.0f);
  EXPECT_EQ(hidden->transform()->parent(), manager->middleLeft.get()) << "hidden stays docked";
  EXPECT_NE(locked->transform()->parent(), manager->middleRight.get()) << "locked keeps its parent";
  // The locked window still gets its minimum size and centred anchors, though it is not docked.
  EXPECT_EQ(locked->rectTransform()->sizeDelta(), engine::Vector2(300, 200));
  EXPECT_EQ(locked->rectTransform()->anchorMin(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(world->transform()->parent(), nullptr);
}

TEST_F(WindowManagerTest, RegionTakesEachAxisMaximum) {
  WindowManager* manager = Build(false);
  manager->RegisterWindow(Window(WindowAlignment::MiddleLeft, 300, 100));
  manager->RegisterWindow(Window(WindowAlignment::MiddleLeft, 200, 400));
  // A NaN width and a negative height must not spoil the maximum. The result takes its width from
  // the first window, max(300, 200) = 300, and its height from the second, max(100, 400) = 400.
  auto* bad = Window(WindowAlignment::MiddleLeft, std::numeric_limits<float>::quiet_NaN(), -5);
  manager->RegisterWindow(bad);
  // A second registration of the same window is ignored, so the count stays at three.
  manager->RegisterWindow(bad);
  EXPECT_EQ(manager->windows().size(), 3u);
  const auto sizes = manager->ComputeSizes();
  EXPECT_EQ(sizes.middleLeft, engine::Vector2(300, 400));
  manager->SetLayout(true);
  EXPECT_EQ(manager->middleLeft->rect().width, 300.0f);
  // The centre region starts where the left one ends.
  EXPECT_EQ(manager->middleCenter->offsetMin().x, 300.0f);
}

TEST_F(WindowManagerTest, DestroyedWindowsAreDropped) {
  WindowManager* manager = Build(false);
  auto* window = Window(WindowAlignment::Top, 100, 80);
  manager->RegisterWindow(window);
  // No call unregisters the window; the manager has to stop listing it by itself, and the next
  // layout must work without it.
  engine::Object::DestroyImmediate(window->sceneObject());
  EXPECT_TRUE(manager->windows().empty());
  manager->SetLayout(true);
  EXPECT_EQ(manager->top->rect().height, 0.0f);
}

TEST_F(WindowManagerTest, EditModeLowersTheTopAtOnceAndRedocks) {
  WindowManager* manager = Build(false);
  auto* guide = Window(WindowAlignment::MiddleLeft, 300, 100);
  manager->RegisterWindow(guide);
  manager->SetLayout(true);
  guide->alignment = WindowAlignment::MiddleCenter;  // as the guide window does in edit mode
  // The change of mode alone triggers the work: no SetLayout call follows. The top offset and the
  // new parent are checked before any frame runs, whereas the region sizes move by tweens and are
  // read only after 70 frames.
  AdminController::Instance()->SetAdminMode(true);
  EXPECT_EQ(manager->rectTransform()->offsetMax().y, WindowManager::kEditModeTopOffset);
  EXPECT_EQ(guide->transform()->parent(), manager->middleCenter.get());
  EXPECT_EQ(manager->activeTweens.size(), 4u) << "the regions animate";
  engine::Player::Run(70);
  // The guide was the left region's only window, so the region closes once it has moved to the
  // centre.
  EXPECT_EQ(manager->middleLeft->rect().width, 0.0f);
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_EQ(manager->rectTransform()->offsetMax().y, 0.0f);
}

TEST_F(WindowManagerTest, EditModeOffsetIsNeverAppliedInVr) {
  WindowManager* manager = Build(true);
  AdminController::Instance()->SetAdminMode(true);
  manager->SetLayout(true);
  // For a rectangle centred on its anchor, the upper offset is half the height. Any extra
  // edit-mode offset would break this equality.
  EXPECT_EQ(manager->rectTransform()->offsetMax().y,
            manager->rectTransform()->sizeDelta().y * 0.5f);
  // The controller is a shared instance, so the mode is switched back for whatever runs next.
  AdminController::Instance()->SetAdminMode(false);
}

TEST_F(WindowManagerTest, HidingWithoutSnapStaysActiveAtAlphaZero) {
  WindowManager* manager = Build(false);
  // Both ways end at alpha 0 with input switched off. The difference is the object: snap
  // deactivates it, while the plain fade leaves it active.
  for (bool snap : {false, true}) {
    SCOPED_TRACE(snap);
    auto* window = Window(WindowAlignment::MiddleCenter, 100, 100);
    manager->RegisterWindow(window);
    window->visible = false;
    manager->WindowTransition(window, snap);
    engine::Player::Run(70);
    EXPECT_EQ(window->canvasGroup()->alpha(), 0.0f);
    EXPECT_FALSE(window->canvasGroup()->interactable());
    EXPECT_FALSE(window->canvasGroup()->blocksRaycasts());
    EXPECT_EQ(window->sceneObject()->activeSelf(), !snap);
  }
}

TEST_F(WindowManagerTest, ShowingBringsTheWindowToTheFrontAndFadesIn) {
  WindowManager* manager = Build(false);
  auto* first = Window(WindowAlignment::MiddleCenter, 100, 100);
  auto* second = Window(WindowAlignment::MiddleCenter, 100, 100);
  manager->RegisterWindow(first);
  manager->RegisterWindow(second);
  // Starts the fade from 0, so that a rising alpha can be observed.
  first->canvasGroup()->alpha(0);
  manager->WindowTransition(first, false);
  EXPECT_NE(first->tween, -1);
  // The first window was registered before the second in the same region, so it began behind it.
  // Index 1 of two siblings is the last one, which is drawn on top.
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);
  // 30 frames catch the fade in its second half, and 70 in total are enough to complete it.
  engine::Player::Run(30);
  EXPECT_GT(first->canvasGroup()->alpha(), 0.5f);
  EXPECT_LT(first->canvasGroup()->alpha(), 1.0f);
  engine::Player::Run(40);
  EXPECT_EQ(first->canvasGroup()->alpha(), 1.0f);
}

TEST_F(WindowManagerTest, BlockerClickCallsBackOnceHideDoesNot) {
  WindowManager* manager = Build(false);
  auto* window = Window(WindowAlignment::MiddleCenter, 100, 100);
  manager->RegisterWindow(window);
  // The veil is a child of the window. ShowBlocker and HideBlocker receive only the window and
  // find the blocker from there.
  auto* veil = engine::UIFactory::CreateUIObject("Veil", window->transform());
  auto* blocker = veil->AddComponent<UI::WindowBlocker>();
  EXPECT_FALSE(blocker->interactable());
  int calls = 0;
  UI::WindowExtensions::ShowBlocker(
      window, [&calls] { ++calls; }, true);
  engine::Player::Run(15);
  EXPECT_EQ(blocker->canvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(blocker->interactable());
  // Hiding by code fades the veil out without running the callback; that is reserved for a click.
  UI::WindowExtensions::HideBlocker(window);
  engine::Player::Run(15);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(blocker->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(blocker->canvasGroup->blocksRaycasts());

  UI::WindowExtensions::ShowBlocker(
      window, [&calls] { ++calls; }, true);
  // The click comes before any frame has run, so it must count even though the veil has not faded
  // in. The second click finds the callback already used.
  engine::PointerEventData click;
  blocker->OnPointerClick(click);
  blocker->OnPointerClick(click);
  EXPECT_EQ(calls, 1);
  // This window has no blocker and the callback is empty; the call must simply return.
  UI::WindowExtensions::ShowBlocker(Window(WindowAlignment::Top, 1, 1), {}, true);
}

}  // namespace
}  // namespace Quorvanta::Tests
