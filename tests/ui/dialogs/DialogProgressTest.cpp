/*
 * Checks the progress dialogs: the linear bar, the logo built of blocks and the welcome screen.
 * Their behaviour depends mostly on time, so a virtual clock of 0.05 s a frame turns delays into
 * frame counts, and FramesUntil measures those whose exact length may vary slightly. The usual
 * path is to show a dialog, set progress or call Complete, Error or Hide, and then watch when it
 * stops being shown. The three kinds end differently: the bar hides after half a second, the
 * animated logo first takes its blocks down, and the welcome screen waits for its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogProgressQuorvantaLogo.h"
#include "ui/dialogs/DialogProgressWelcomeScreen.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogManager;
using UI::DialogProgress;
using UI::DialogProgressQuorvantaLogo;
using UI::DialogProgressWelcomeScreen;

// Frames of 0.05 s.
class DialogProgressTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Set after the base fixture is ready. The frame numbers in the tests assume exactly this
    // step.
    engine::Time::UseVirtualClock(0.05);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      Frame();
  }
  // Frames until `done` holds; how many it took, or -1 after `limit`.
  template <class F>
  static int FramesUntil(F done, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      // The condition is tested before a frame is run, so the result is 0 if it holds already.
      // Callers that only need it to happen at some time check for a result of at least 0.
      if (done()) return i;
      Frame();
    }
    return -1;
  }
  static std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += text;
    return out;
  }
};

TEST_F(DialogProgressTest, AShownDialogHidesHalfASecondLaterAndANeverShownOneAtOnce) {
  DialogProgress* shown = DialogManager::ShowProgressLinear("Saving Scene Data...");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isModal);
  EXPECT_TRUE(shown->bar().indeterminate) << "a moving bar until a value comes";
  Frames(2);
  shown->Hide();
  // Hide only starts the wait here: after 9 frames (0.45 s) the dialog is still shown, after 11
  // (0.55 s) no longer.
  Frames(9);
  EXPECT_TRUE(shown->isShown());
  Frames(2);
  EXPECT_FALSE(shown->isShown());

  // Created but not shown, so there is nothing to keep on the screen and Hide takes effect at
  // once. It is also remembered, which is why the later Show does nothing.
  DialogProgress* prepared = DialogManager::CreateProgressLinear();
  prepared->Initialize("Loading cards", "", nullptr);
  prepared->Hide();
  EXPECT_FALSE(prepared->isShown());
  prepared->Show();
  EXPECT_FALSE(prepared->isShown()) << "already hidden: it never shows";
}

TEST_F(DialogProgressTest, CompleteAndErrorColourTheBar) {
  // The last argument makes the bar start with a fixed value of 0 in place of the moving one.
  DialogProgress* done = DialogManager::ShowProgressLinear("Saving", "", nullptr, true);
  EXPECT_FALSE(done->bar().indeterminate) << "standing at zero";
  EXPECT_FLOAT_EQ(done->bar().value, 0.0f);
  Frames(2);
  done->Complete();
  EXPECT_FLOAT_EQ(done->bar().value, 1.0f);
  EXPECT_EQ(done->bar().color, "Highlight 2");
  // Complete asks for the hiding itself; no call to Hide is needed after it.
  EXPECT_TRUE(done->hideRequested());

  DialogProgress* failed = DialogManager::ShowProgressLinear("Saving");
  int retries = 0;
  failed->Error(
      "The save failed", [&retries] { ++retries; }, "Try Again", {}, "Cancel");
  EXPECT_EQ(failed->body(), "The save failed");
  EXPECT_EQ(failed->bar().color, "Highlight 3");
  EXPECT_EQ(failed->affirmativeButtonText, "Try Again");
  EXPECT_EQ(failed->dismissiveButtonText, "Cancel");
  // Twenty frames are a full second, twice the delay after which a hidden dialog would have gone.
  Frames(20);
  EXPECT_TRUE(failed->isShown()) << "an error waits for its buttons";
  failed->AffirmativeButtonClicked();
  EXPECT_EQ(retries, 1);
}

TEST_F(DialogProgressTest, ALongTextShapesTheDialog) {
  // Too tall: the full usable width (area 1000 - 100) before it scrolls.
  DialogProgress* tall = DialogManager::ShowProgressLinear(Repeat("line\n", 60));
  Frames(1);
  EXPECT_FLOAT_EQ(tall->preferredWidth(), 900.0f);
  EXPECT_FLOAT_EQ(tall->rectTransform()->sizeDelta().x, 900.0f);

  // Much wider than tall: narrowed toward the minimum.
  DialogProgress* wide = DialogManager::ShowProgressLinear(Repeat("w", 200));
  // Sizes are worked out during a frame, so one has to pass before they are read.
  Frames(1);
  EXPECT_LT(wide->preferredWidth(), 900.0f);
  EXPECT_GT(wide->preferredWidth(), 450.0f);
  EXPECT_FLOAT_EQ(wide->rectTransform()->sizeDelta().y, wide->preferredHeight());
}

TEST_F(DialogProgressTest, LogoProgressOfOneOrMoreEndsLoading) {
  DialogProgressQuorvantaLogo* dialog = DialogManager::ShowProgressQuorvanta("Working");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->animateInOut);
  // Without the animation all blocks are there from the start.
  EXPECT_EQ(dialog->shownBlocks(), static_cast<int>(dialog->blocks.size()));
  EXPECT_FLOAT_EQ(dialog->iconWidth(), 80.0f);
  // The second number is the expected loading state, 1 for still loading. The order matters: 0.99
  // comes after 1.0 and turns loading on again, and as the last value set it is the one the bar
  // shows afterwards.
  const float cases[][2] = {{0.4f, 1}, {1.2f, 0}, {1.0f, 0}, {0.99f, 1}};
  for (const auto& c : cases) {
    dialog->SetProgress(c[0]);
    EXPECT_EQ(dialog->isLoading, c[1] != 0) << c[0];
  }
  EXPECT_FLOAT_EQ(dialog->bar().value, 0.99f);
}

TEST_F(DialogProgressTest, AnimatedLogoHidesHalfASecondAfterItsLastBlockFell) {
  DialogProgressQuorvantaLogo* dialog =
      DialogManager::ShowProgressQuorvanta("Working", "", nullptr, true);
  ASSERT_NE(dialog, nullptr);
  const int count = static_cast<int>(dialog->blocks.size());
  ASSERT_GT(count, 1);
  EXPECT_EQ(dialog->shownBlocks(), 0);
  // One block appears every 0.3 s while loading.
  const int built = FramesUntil([&] { return dialog->shownBlocks() == count; });
  // 0.3 s are 6 frames, so a logo of 5 blocks would take about 30, give or take 2.
  EXPECT_NEAR(built, count * 6, 2);

  // Progress reaches 1 before Hide is called, the regular end; the next test hides without it.
  dialog->SetProgress(1.0f);
  dialog->Hide();
  // The 1 s pulse under way ends first, then one block falls every 0.3 s.
  const int fell = FramesUntil([&] { return dialog->shownBlocks() == 0; });
  // The blocks need 6 frames each to fall. The upper limit adds 20 frames for a pulse that has
  // only just begun, plus one to spare.
  EXPECT_GE(fell, count * 6 - 1);
  EXPECT_LE(fell, count * 6 + 21);
  EXPECT_TRUE(dialog->isShown());
  const int hidden = FramesUntil([&] { return !dialog->isShown(); });
  EXPECT_NEAR(hidden, 10, 2) << "0.5 s after the last block";
}

TEST_F(DialogProgressTest, AnimatedLogoHiddenBeforeTheEndStillGoes) {
  DialogProgressQuorvantaLogo* dialog =
      DialogManager::ShowProgressQuorvanta("Working", "", nullptr, true);
  // One second is enough for some blocks to appear, so there is something to take down again.
  Frames(20);
  ASSERT_GT(dialog->shownBlocks(), 0);
  dialog->Hide();  // progress never reached 1
  EXPECT_FALSE(dialog->isLoading);
  // The exact time isn't tested, only that the dialog goes before the frame limit. By then all
  // blocks must have fallen, as in the regular end.
  EXPECT_GE(FramesUntil([&] { return !dialog->isShown(); }), 0);
  EXPECT_EQ(dialog->shownBlocks(), 0);
}

TEST_F(DialogProgressTest, LogoWithoutAnimationWaitsASecondAndAHalf) {
  DialogProgressQuorvantaLogo* dialog = DialogManager::ShowProgressQuorvanta("Working");
  Frames(2);
  dialog->Complete();
  const int hidden = FramesUntil([&] { return !dialog->isShown(); });
  // 1.5 s are 30 frames, three times the delay of the linear bar.
  EXPECT_NEAR(hidden, 30, 1);
}

TEST_F(DialogProgressTest, WelcomeScreenStartsOpaqueAndOffersStartAfterComplete) {
  // The loader has to exist because the button pressed at the end marks the welcome screen as
  // completed on it.
  auto* loader =
      engine::SceneObject::Create("UIRoot")->AddComponent<UI::ResourceUI::UIRootLoader>();
  DialogProgressWelcomeScreen* dialog =
      DialogManager::ShowProgressWelcomeScreen("Welcome", "Heat pump", nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FLOAT_EQ(dialog->backgroundAlpha, 1.0f) << "0.5 was asked; the screen is opaque";
  Frames(12);
  ASSERT_NE(dialog->backgroundCanvasGroup(), nullptr);
  EXPECT_FLOAT_EQ(dialog->backgroundCanvasGroup()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(dialog->bodyImageHeight(), 0.0f) << "no address, no picture";

  dialog->Complete();
  EXPECT_FALSE(dialog->bar().shown);
  EXPECT_TRUE(dialog->affirmativeButtonText.empty()) << "offered once the fade ends";
  // After 22 frames, 1.1 s, the background has gone from opaque to 0.5 and the start button has
  // its text. The other two texts stay empty, so it is the only button offered.
  Frames(22);
  EXPECT_FLOAT_EQ(dialog->backgroundCanvasGroup()->alpha(), 0.5f);
  EXPECT_EQ(dialog->affirmativeButtonText, "Start Simulation");
  EXPECT_TRUE(dialog->dismissiveButtonText.empty());
  EXPECT_TRUE(dialog->neutralButtonText.empty());
  // The button is laid out one frame after its text appears. With anchors from (0, 0) to (1, 1)
  // and no offsets it fills its parent.
  Frames(1);
  auto* button = static_cast<engine::RectTransform*>(dialog->affirmativeButton->transform());
  EXPECT_EQ(button->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(button->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(button->offsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(button->offsetMax(), engine::Vector2(0, 0));
  // Another second passes without hiding, although Complete was called; with the linear bar that
  // would have been enough to close it.
  Frames(20);
  EXPECT_TRUE(dialog->isShown()) << "it waits for the button";

  dialog->AffirmativeButtonClicked();
  // The loader is marked inside the click, before any frame, while the dialog itself may take some
  // frames more to hide.
  EXPECT_TRUE(loader->welcomeScreenCompleted);
  EXPECT_GE(FramesUntil([&] { return !dialog->isShown(); }), 0);
}

}  // namespace
}  // namespace Quorvanta::Tests
