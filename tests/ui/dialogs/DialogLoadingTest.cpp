/*
 * Takes the loading dialog through its life: shown under a dialog manager, given texts, a picture
 * and progress, then hidden, failed or closed by one of its buttons. Time runs on a virtual clock
 * of 0.05 s a frame, so delays and fades are checked by counting frames, for example 10 frames for
 * 0.5 s. A test gets its dialog from ShowLoading, which puts it under the manager, then calls its
 * methods and reads the state back. Where a test must prove that the dialog is gone, it holds an
 * engine::Ref, which turns false when the object is destroyed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/TerminalDialogPresenter.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogLoading;

class DialogLoadingTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With a fixed step the results don't depend on the speed of the machine. Changing the step
    // breaks the frame counts in the tests below.
    engine::Time::UseVirtualClock(0.05);
    managerObject = engine::SceneObject::Create("DialogManager");
    // The manager has to be there before a test calls ShowLoading, because the dialog becomes a
    // child of its transform.
    managerObject->AddComponent<UI::DialogManager>();
  }
  // Frames of 0.05 s.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }

  engine::SceneObject* managerObject = nullptr;
};

TEST_F(DialogLoadingTest, ShowLoadingMakesAModalDialogUnderTheManagerWithBothLines) {
  DialogLoading* dialog = DialogLoading::ShowLoading("Furnace", "Training 3D Simulation");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->transform()->parent(), managerObject->transform());
  EXPECT_TRUE(dialog->isShown());
  EXPECT_TRUE(dialog->isModal);
  EXPECT_EQ(DialogLoading::current(), dialog);
  EXPECT_EQ(dialog->titleText, "Furnace - Training 3D Simulation");

  // The terminal shows it through the ordinary dialog presenter.
  std::ostringstream out;
  // The presenter writes to a string stream, so its output can be searched for the line with the
  // title and the modal mark.
  App::TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.PresentOpenDialogs();
  EXPECT_NE(out.str().find("[dialog] Furnace - Training 3D Simulation  (modal)"), std::string::npos)
      << out.str();
}

TEST_F(DialogLoadingTest, EmptyTextsLeaveTheLinesAsTheyAre) {
  DialogLoading* dialog = DialogLoading::ShowLoading("", "Challenge 3D Simulation");
  EXPECT_EQ(dialog->scenarioText(), DialogLoading::kDefaultScenario);
  // The scenario still has its default here, the level mode was given to ShowLoading and the
  // description is set just below. An empty string overwrites none of the three.
  dialog->SetScenario("");
  dialog->SetLevelMode("");
  dialog->SetDescription("Find the fault.");
  dialog->SetDescription("");
  EXPECT_EQ(dialog->levelModeText(), "Challenge 3D Simulation");
  EXPECT_EQ(dialog->descriptionText(), "Find the fault.");
}

TEST_F(DialogLoadingTest, TheCaptionGainsADotEvery0_15SecondsWhileItIsSetEveryFrame) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  dialog->SetLoadingText("Preparing materials");  // starts a cycle
  // Frames of 0.05 s after the first caption, and the dots then shown.
  const std::vector<std::pair<int, std::string>> expected = {
      {1, ""}, {3, "."}, {6, ".."}, {9, "..."}, {11, "..."}, {12, ""}, {14, ""}, {15, "."}};
  int frame = 0;
  for (const auto& [at, dots] : expected) {
    // The frame counter carries on from case to case, so each entry counts from the first caption
    // and not from the entry before it. The same caption is set after each frame, and that must
    // not restart the cycle.
    for (; frame < at; ++frame) {
      Frames(1);
      dialog->SetLoadingText("Preparing materials");
    }
    EXPECT_EQ(dialog->caption(), "Preparing materials" + dots) << "frame " << at;
  }
  // Not set again: the dots stand still.
  Frames(4);
  EXPECT_EQ(dialog->caption(), "Preparing materials.");
}

TEST_F(DialogLoadingTest, InitializeSetsTheDefaultDescriptionAndHidesTheStartButton) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  EXPECT_EQ(dialog->descriptionText(), DialogLoading::kDefaultDescription);
  EXPECT_EQ(dialog->caption(), "");
  EXPECT_FLOAT_EQ(dialog->progress(), 0.0f);
  // The button's object is looked up while it is inactive, and the same pointer is used again
  // after ShowStartSim to see it switched on.
  engine::SceneObject* start = dialog->transform()->Find("StartSim")->sceneObject();
  EXPECT_FALSE(start->activeSelf());
  for (const char* part : {"Scenario", "LevelMode", "LoadingText", "Progress",
                           "Background/Description", "Background/Mask/Image", "Close"})
    EXPECT_NE(dialog->transform()->Find(part), nullptr) << part;
  dialog->ShowStartSim();
  EXPECT_TRUE(start->activeSelf());
}

TEST_F(DialogLoadingTest, HideCompletesTheWelcomeScreenEvenWhenTheAuthoredUIWasNeverBlocked) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  // The authored UI arrives after the dialog was shown, so nothing ever blocked it.
  auto* loader =
      engine::SceneObject::Create("UIRoot")->AddComponent<UI::ResourceUI::UIRootLoader>();
  auto* group = loader->GetComponent<engine::CanvasGroup>();
  // Interaction is turned off by hand if the group exists already, so the interactable state found
  // after Hide can't simply be what the loader started with.
  if (group != nullptr) group->interactable(false);
  ASSERT_FALSE(loader->welcomeScreenCompleted);
  // The raw pointer can't tell whether the dialog still exists. The reference can, and it is
  // checked before the pointer is used again after the frames.
  engine::Ref<DialogLoading> held(dialog);
  dialog->Hide();
  EXPECT_TRUE(loader->welcomeScreenCompleted);
  ASSERT_NE(loader->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_TRUE(loader->GetComponent<engine::CanvasGroup>()->interactable());
  EXPECT_FALSE(dialog->canvasGroup()->blocksRaycasts()) << "input passes at once";
  // Five frames are 0.25 s, half of the fade, so alpha is near 0.5. One frame changes it by 0.1,
  // and the tolerance of 0.06 therefore allows less than one frame of difference.
  Frames(5);
  ASSERT_TRUE(held);
  EXPECT_NEAR(dialog->canvasGroup()->alpha(), 0.5f, 0.06f) << "fading out over 0.5 s";
  // Twelve frames in all, 0.6 s, are past the end of the fade, and by then the dialog has been
  // destroyed.
  Frames(7);
  EXPECT_FALSE(held);
}

TEST_F(DialogLoadingTest, TheCloseButtonLeavesTheSimulation) {
  // The playing flag belongs to the whole application, so it is put back at the end of the test.
  engine::Application::isPlaying(true);
  engine::SceneObject::Create("SceneLoader: s")->AddComponent<Json::JsonLoaderObject>();
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  Frames(1);
  engine::SceneObject* close = dialog->transform()->Find("Close")->sceneObject();
  EXPECT_TRUE(close->activeSelf()) << "shown although the dialog is modal";
  close->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(Json::JsonLoaderObject::unloading());
  // Unloading goes on after the click. It has to finish before the playing flag is cleared and the
  // test ends.
  engine::Player::RunUntil([] { return !Json::JsonLoaderObject::unloading(); }, 200);
  engine::Application::isPlaying(false);
}

TEST_F(DialogLoadingTest, HideDelayedWaitsHalfASecond) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  engine::Ref<DialogLoading> held(dialog);
  dialog->HideDelayed();
  // The dialog is still shown after 9 frames (0.45 s) and hidden after 11 (0.55 s), which brackets
  // the half second. The 12 frames that follow cover the 0.5 s fade, after which the object is
  // gone.
  Frames(9);
  EXPECT_TRUE(dialog->isShown());
  Frames(2);
  EXPECT_FALSE(dialog->isShown());
  Frames(12);
  EXPECT_FALSE(held);
}

TEST_F(DialogLoadingTest, ErrorShowsTheMessageInHighlight3WithTheTwoButtons) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  int retries = 0;
  // The retry callback only counts, and the cancel button gets an empty one. The count is read
  // right after the click with no frame between, so the callback must run inside the click.
  dialog->Error(
      "The scene could not load", [&retries] { ++retries; }, "Try Again", {}, "Cancel");
  EXPECT_EQ(dialog->caption(), "The scene could not load");
  EXPECT_EQ(dialog->progressBarColor(), "Highlight 3");
  EXPECT_EQ(dialog->affirmativeButtonText, "Try Again");
  EXPECT_EQ(dialog->dismissiveButtonText, "Cancel");
  dialog->AffirmativeButtonClicked();
  EXPECT_EQ(retries, 1);
}

TEST_F(DialogLoadingTest, TheDialogFillsItsParentAndTheBackgroundFollowsTheHeight) {
  // The manager from SetUp is destroyed at once, so that only the new one, which has a
  // RectTransform that can be given a size, is there to take the dialogs.
  engine::Object::DestroyImmediate(managerObject);
  engine::SceneObject* areaObject = engine::UIFactory::CreateUIObject("DialogManager");
  areaObject->AddComponent<UI::DialogManager>();
  auto* area = static_cast<engine::RectTransform*>(areaObject->transform());
  Frames(1);  // the manager starts
  // Area height -> height of "Background": min(450, h / 2, h - 260).
  const std::vector<std::pair<float, float>> cases = {{1200, 450}, {700, 350}, {400, 140}};
  for (const auto& [height, expected] : cases) {
    area->sizeDelta(engine::Vector2(1000, height));
    DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
    Frames(1);
    ASSERT_EQ(dialog->transform()->parent(), areaObject->transform());
    const engine::Rect own = dialog->rectTransform()->rect();
    EXPECT_FLOAT_EQ(own.height, height);
    EXPECT_FLOAT_EQ(own.width, 1000);
    auto* background =
        dynamic_cast<engine::RectTransform*>(dialog->transform()->Find("Background"));
    EXPECT_FLOAT_EQ(background->rect().height, expected) << height;
    // Removed at once, without the fade, so that the next height starts with no dialog left from
    // this one.
    engine::Object::DestroyImmediate(dialog->sceneObject());
  }
}

TEST_F(DialogLoadingTest, PictureFadesInWithItsAspectAndNoPictureShowsTheLogo) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  EXPECT_TRUE(dialog->showingLogo());
  // 200 by 100 pixels give the aspect 2.0. The picture starts at alpha 0 and is half visible after
  // 5 frames, so its fade takes 0.5 s; the later frames show that alpha stops at 1.
  engine::Texture2D* picture = engine::Texture2D::Create(200, 100, false);
  dialog->SetBodyImage(picture);
  EXPECT_FALSE(dialog->showingLogo());
  EXPECT_FLOAT_EQ(dialog->bodyImageAspect(), 2.0f);
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 0.0f);
  Frames(5);
  EXPECT_NEAR(dialog->bodyImageAlpha(), 0.5f, 1e-4f);
  Frames(10);
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 1.0f);
  // Going back to the logo has no fade: alpha is 1 with no frame run in between.
  dialog->SetBodyImage(nullptr);
  EXPECT_TRUE(dialog->showingLogo());
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 1.0f);
}

TEST_F(DialogLoadingTest, StartSimFillsTheBarAndItsButtonClosesTheDialog) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  dialog->SetProgress(1.7f);
  EXPECT_FLOAT_EQ(dialog->progress(), 1.0f);
  // The bar is put back to 0.3 so that the full bar checked next comes from ShowStartSim and not
  // from the clamped 1.7.
  dialog->SetProgress(0.3f);
  dialog->ShowStartSim();
  EXPECT_FLOAT_EQ(dialog->progress(), 1.0f);
  EXPECT_EQ(dialog->progressBarColor(), "Highlight 2");
  EXPECT_TRUE(dialog->startSimShown());
  EXPECT_TRUE(dialog->blocksInput());

  engine::Ref<DialogLoading> held(dialog);
  dialog->StartSimButtonClicked();
  // Both states change inside the click, before any frame, so the interface below gets its input
  // back while the dialog is still fading.
  EXPECT_FALSE(dialog->isShown());
  EXPECT_FALSE(dialog->blocksInput());
  Frames(12);  // the 0.5 s fade
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(DialogLoading::current(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
