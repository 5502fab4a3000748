// The admin edit-mode top bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/controls/Button.h"
#include "guides/tours/InteractionHelperController.h"
#include "platform/AdminController.h"
#include "platform/ResourceData.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using UI::SimulationUIEditorBar;
using UI::SimulationUIEditorBarView;

class SimulationUIEditorBarTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each frame counts as 0.05 seconds, so the eight frames the fade checks wait for are 0.4
    // seconds of virtual time.
    engine::Time::UseVirtualClock(0.05);
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UI::ResourceUI::UIRootLoader>();
    // This prepares the bar without making its view; view() stays null until edit mode is first
    // switched on.
    SimulationUIEditorBar::Initialize();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }
  UI::ResourceUI::UIRootLoader* loader = nullptr;
};

TEST_F(SimulationUIEditorBarTest, TheBarComesWithTheFirstEditModeAndFadesWithIt) {
  // Before the bar exists there is nothing to put a button on, so the call returns null and the
  // button is not kept for later: the same call further down adds the single button expected.
  EXPECT_EQ(SimulationUIEditorBar::AddButton("EMS Editor", nullptr, {}), nullptr);
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_EQ(SimulationUIEditorBar::view(), nullptr) << "switching off first makes no bar";
  AdminController::Instance()->SetAdminMode(true);
  SimulationUIEditorBarView* bar = SimulationUIEditorBar::view();
  ASSERT_NE(bar, nullptr);
  // Clicks are accepted at once, while the opacity needs frames to reach 1. Switching off works
  // the same way in reverse.
  EXPECT_TRUE(bar->canvasGroup->interactable());
  Frames(8);
  EXPECT_FLOAT_EQ(bar->canvasGroup->alpha(), 1.0f);
  ASSERT_NE(SimulationUIEditorBar::AddButton("EMS Editor", nullptr, {}), nullptr);
  EXPECT_EQ(bar->buttonTexts, (std::vector<std::string>{"EMS Editor"}));
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_FALSE(bar->canvasGroup->interactable()) << "clicks stop at once";
  Frames(8);
  EXPECT_FLOAT_EQ(bar->canvasGroup->alpha(), 0.0f);
  // Switching edit mode off hides the bar but keeps the object, so pointers to it and the buttons
  // added to it stay valid for the next time.
  EXPECT_EQ(SimulationUIEditorBar::view(), bar);
}

TEST_F(SimulationUIEditorBarTest, AddedButtonsSitFromTheLeftEachItsWidthPlusTwoApart) {
  // The first button starts at the gap of 2, the second at 2 + 100 + 2 = 104. The last width, 80,
  // moves nothing because no button follows it.
  EXPECT_EQ(SimulationUIEditorBarView::ButtonInsets({100.0f, 80.0f}),
            (std::vector<float>{2.0f, 104.0f}));
  EXPECT_TRUE(SimulationUIEditorBarView::ButtonInsets({}).empty());
}

TEST_F(SimulationUIEditorBarTest, TheModeButtonsShowTheTargetOfEditsAndSwitchIt) {
  AdminController::Instance()->SetAdminMode(true);
  SimulationUIEditorBarView* bar = SimulationUIEditorBar::view();
  ASSERT_NE(bar, nullptr);
  // The button on show names the present target, so exactly one of the two is active. Clicking it
  // flips saveDataToOverride and brings up the other.
  EXPECT_TRUE(bar->sceneSaveButton->sceneObject()->activeSelf());
  EXPECT_FALSE(bar->overrideSaveButton->sceneObject()->activeSelf());
  bar->sceneSaveButton->onClick.Invoke();
  EXPECT_TRUE(loader->saveDataToOverride);
  EXPECT_FALSE(bar->sceneSaveButton->sceneObject()->activeSelf());
  EXPECT_TRUE(bar->overrideSaveButton->sceneObject()->activeSelf());
  bar->overrideSaveButton->onClick.Invoke();
  EXPECT_FALSE(loader->saveDataToOverride);
}

TEST_F(SimulationUIEditorBarTest, ToursWithABracketAreGroupedByTheTextBeforeIt) {
  std::vector<std::string> started;
  auto options = SimulationUIEditorBar::TourOptions(
      {{"1", "Meters[1] Basics"}, {"2", "Plain"}, {"3", "Meters[2] Probes"}, {"4", "Tour[A]"}},
      [&started](std::string id) { started.push_back(id); });
  std::vector<std::string> texts;
  for (const auto& option : options)
    texts.push_back(option->text);
  // The names without a bracket come first, then the groups. Both Meters tours fold into one entry
  // at the place of the group, while Tour[A] is alone in its group and keeps its full name.
  EXPECT_EQ(texts, (std::vector<std::string>{"Plain", "Meters", "Tour[A]"}));
  EXPECT_NE(options[1]->imageData, nullptr) << "a folder icon for a group of several";
  EXPECT_EQ(options[2]->imageData, nullptr);
  // A group of one acts as a plain entry: choosing it starts tour 4 directly instead of opening a
  // folder.
  options[2]->onOptionSelected();
  EXPECT_EQ(started, (std::vector<std::string>{"4"}));
}

TEST_F(SimulationUIEditorBarTest, TheTourListOffersANewTourThenTheLoadedOnesEachStartingItsTour) {
  auto& loaded = InteractionHelperController::interactionHelperResourceDatas();
  // The list is static and shared, so it is emptied first to keep other records out of the
  // expected entries.
  loaded.clear();
  for (auto [id, name] : {std::pair{"1", "Meters[1] Basics"}, std::pair{"2", "Plain"},
                          std::pair{"3", "Meters[2] Probes"}}) {
    auto record = std::make_shared<WebPlatform::ResourceData>();
    record->id = id;
    record->name = name;
    loaded.push_back(record);
  }
  auto options = SimulationUIEditorBarView::InteractionHelperOptions();
  std::vector<std::string> texts;
  for (const auto& option : options)
    texts.push_back(option->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Add New Interaction Helper", "Plain", "Meters"}));
  // Entry 0 creates a new tour, so entry 1 is Plain, whose id is 2.
  options[1]->onOptionSelected();
  bool started = false;
  for (const auto& tour : InteractionHelperController::records())
    started = started || tour.id == "2";
  EXPECT_TRUE(started) << "the tour is requested";
  // Stops the requested tour, so that it does not run on into other tests.
  InteractionHelperController::Stop();
}

TEST_F(SimulationUIEditorBarTest, TheNotificationListIsRebuiltFromTheRecordsAtEveryOpening) {
  // Asks for the options afresh at each call, as an opening of the list does.
  auto texts = [] {
    std::vector<std::string> out;
    for (const auto& option : SimulationUIEditorBarView::NotificationOptions())
      out.push_back(option->text);
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Add New Notification Window"}));
  auto notification = std::make_shared<UI::ResourceUI::ResourceNotificationWindowData>();
  notification->label("Gas smell");
  // The record goes straight into the loader's list and nobody is told, so it can show up only if
  // the options are built from the records again.
  loader->sceneData.push_back(notification);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Add New Notification Window", "Gas smell"}));
}

}  // namespace
}  // namespace Quorvanta::Tests
