/*
 * Drives the loading dialog through its life: shown under a dialog manager, filled with texts, a
 * picture and progress, then closed by its start button. Time comes from a virtual clock that the
 * fixture sets, so captions and fades are checked after an exact number of frames. The dialog is
 * also reached through a static current pointer, which must be null again once the dialog has
 * gone.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/TerminalDialogPresenter.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogLoading;

class DialogLoadingTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(0.05);
    // The manager has to exist before ShowLoading, as the first test expects the dialog to hang
    // under it.
    managerObject = engine::SceneObject::Create("DialogManager");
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
  App::TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.PresentOpenDialogs();
  EXPECT_NE(out.str().find("[dialog] Furnace - Training 3D Simulation  (modal)"), std::string::npos)
      << out.str();
}

TEST_F(DialogLoadingTest, EmptyTextsLeaveTheLinesAsTheyAre) {
  DialogLoading* dialog = DialogLoading::ShowLoading("", "Challenge 3D Simulation");
  EXPECT_EQ(dialog->scenarioText(), DialogLoading::kDefaultScenario);
  dialog->SetScenario("");
  dialog->SetLevelMode("");
  // A real text goes in first, so that the empty one after it has something it could wrongly wipe
  // out.
  dialog->SetDescription("Find the fault.");
  dialog->SetDescription("");
  EXPECT_EQ(dialog->levelModeText(), "Challenge 3D Simulation");
  EXPECT_EQ(dialog->descriptionText(), "Find the fault.");
}

TEST_F(DialogLoadingTest, TheCaptionGainsADotEvery0_15SecondsOfEach0_6SecondCycle) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  dialog->SetLoadingText("Preparing materials");
  // Checked at 0, 0.15, 0.3, 0.45, 0.6 and 0.75 s: three dots are the most, and at 0.6 s the cycle
  // starts again with none.
  const std::vector<std::string> expected = {"", ".", "..", "...", "", "."};
  for (const std::string& dots : expected) {
    EXPECT_EQ(dialog->caption(), "Preparing materials" + dots);
    Frames(3);  // 0.15 s
  }
}

TEST_F(DialogLoadingTest, PictureFadesInWithItsAspectAndNoPictureShowsTheLogo) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  EXPECT_TRUE(dialog->showingLogo());
  engine::Texture2D* picture = engine::Texture2D::Create(200, 100, false);
  dialog->SetBodyImage(picture);
  EXPECT_FALSE(dialog->showingLogo());
  // The aspect is width over height: 200 / 100 = 2.
  EXPECT_FLOAT_EQ(dialog->bodyImageAspect(), 2.0f);
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 0.0f);
  // Five frames are 0.25 s and reach half, so the whole fade takes 0.5 s. The ten after them go on
  // to 0.75 s, which shows that alpha stops at 1.
  Frames(5);
  EXPECT_NEAR(dialog->bodyImageAlpha(), 0.5f, 1e-4f);
  Frames(10);
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 1.0f);
  dialog->SetBodyImage(nullptr);
  EXPECT_TRUE(dialog->showingLogo());
  EXPECT_FLOAT_EQ(dialog->bodyImageAlpha(), 1.0f);
}

TEST_F(DialogLoadingTest, StartSimFillsTheBarAndItsButtonClosesTheDialog) {
  DialogLoading* dialog = DialogLoading::ShowLoading("S", "");
  dialog->SetProgress(1.7f);
  EXPECT_FLOAT_EQ(dialog->progress(), 1.0f);
  // The bar is lowered again so that the full bar below can only come from ShowStartSim.
  dialog->SetProgress(0.3f);
  dialog->ShowStartSim();
  EXPECT_FLOAT_EQ(dialog->progress(), 1.0f);
  EXPECT_EQ(dialog->progressBarColor(), "Highlight 2");
  EXPECT_TRUE(dialog->startSimShown());
  EXPECT_TRUE(dialog->blocksInput());

  // The Ref reads as null once the object is destroyed, whereas the plain pointer would dangle
  // after the fade.
  engine::Ref<DialogLoading> held(dialog);
  dialog->StartSimButtonClicked();
  // Closing takes effect at once for isShown and input blocking; the object itself lives on until
  // the fade ends.
  EXPECT_FALSE(dialog->isShown());
  EXPECT_FALSE(dialog->blocksInput());
  // Twelve frames are 0.6 s, a little past the end of the fade.
  Frames(12);  // the 0.5 s fade
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(DialogLoading::current(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
