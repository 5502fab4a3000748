// The tours' authoring prompts and the save dialog, shown with the UI shell's dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Toggle.h"
#include "guides/tours/TourDialogs.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "tests/guides/tours/TourFixture.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::test {
namespace {

namespace Dialogs = Tours::TourDialogs;

// Returns the newest dialog of a type, taken as the one with the highest instance ID, or null if
// there is none. Inactive ones are searched too. Dialogs from earlier prompts may still exist, so
// a test asks again after each new prompt.
template <class D>
D* Last() {
  D* last = nullptr;
  for (D* d : engine::FindObjectsOfType<D>(true))
    if (!last || d->GetInstanceID() > last->GetInstanceID()) last = d;
  return last;
}

// Takes field i of the newest prompt as a text field. The cast is unchecked: a prompt must exist,
// i must be within its fields, and that field must be a text field and not a checkbox.
UI::DialogPromptTextField* Field(int i) {
  return static_cast<UI::DialogPromptTextField*>(Last<UI::DialogPrompt>()->fields[i].get());
}

// Each test starts as an administrator in edit mode with the two-step tour "a" on show. The
// prompts and the save dialog are the real ones, so a test fills in fields and presses buttons as
// a user would, then looks at the tour.
class TourDialogsTest : public TourFixture {
 protected:
  void SetUp() override {
    TourFixture::SetUp();
    AddRecord("a", TourText(2));
    StartController(true);
    // The real dialogs take the place of the fixture's recorders.
    Controller::scene().prompt = [](const std::string& name) { Dialogs::Prompt(name); };
    Controller::scene().saveDialog = [](const std::string& state, const std::string& text) {
      Dialogs::SaveDialog(state, text);
    };
    Controller::adminEditMode() = true;
    Controller::StartInteractionHelperProcedure("a");
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the current
    // tour without checking that it was shown.
    ASSERT_EQ(CurrentId(), "a");
  }
  void TearDown() override {
    // The flag belongs to the static controller, so it is put back before the fixture is taken
    // down.
    Controller::adminEditMode() = false;
    TourFixture::TearDown();
  }
};

TEST_F(TourDialogsTest, AddStepAsksForTextAndPictureAndAppendsTheStep) {
  // Set before the prompt opens, because the second field takes this address as its default text.
  WebPlatform::PlatformSettings::current().tour_step_image_url = "https://cdn.example/step.png";
  Dialogs::Prompt("Add Step");
  ASSERT_NE(Last<UI::DialogPrompt>(), nullptr);
  EXPECT_EQ(Field(0)->defaultText, "");
  EXPECT_EQ(Field(1)->defaultText, "https://cdn.example/step.png");
  // The picture field is left alone, so the new step must receive the default address.
  Field(0)->inputField->text("Open the panel");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  auto tour = Controller::currentProcedure();
  // The tour had two steps; the new one is appended as the third, at index 2, and becomes the
  // current one.
  ASSERT_EQ(tour->totalSteps(), 3);
  EXPECT_EQ(tour->currentStepIndex(), 2) << "the new step is shown";
  auto step = std::dynamic_pointer_cast<Tours::InteractionHelperSlideStep>(tour->steps[2]);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->text, "Open the panel");
  EXPECT_EQ(step->imageUrl, "https://cdn.example/step.png");
  EXPECT_EQ(view.text, "Open the panel");
}

TEST_F(TourDialogsTest, TextPromptsStoreTheirFieldOrTheRemoveButtonEmptiesIt) {
  auto tour = Controller::currentProcedure();
  auto step = std::dynamic_pointer_cast<Tours::InteractionHelperSlideStep>(tour->currentStep());
  ASSERT_TRUE(step);
  step->imageUrl = "old.png";
  Dialogs::Prompt("Edit Image URL");
  EXPECT_EQ(Field(0)->defaultText, "old.png");
  Field(0)->inputField->text("new.png");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  EXPECT_EQ(step->imageUrl, "new.png");
  Dialogs::Prompt("Edit Image URL");
  // On this prompt the dismissive button is not a cancel: it stores an empty value in place of the
  // old one.
  Last<UI::DialogPrompt>()->DismissiveButtonClicked();
  EXPECT_EQ(step->imageUrl, "") << "\"Remove Image URL\"";

  Dialogs::Prompt("Edit Title");
  Field(0)->inputField->text("Meters");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  EXPECT_EQ(tour->title, "Meters");
  EXPECT_EQ(view.title, "Meters") << "the step is loaded again";

  // A prompt answered after another tour became current changes nothing.
  Dialogs::Prompt("Set UI Element Path");
  Controller::AddInteractionHelper("Other");
  Field(0)->inputField->text("Windows/Top");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  EXPECT_EQ(step->UIElement(), "");
}

TEST_F(TourDialogsTest, TheSupportedPlatformsAreTickedFromTheTourAndSetByOK) {
  auto tour = Controller::currentProcedure();
  // Set on the tour before the prompt opens, since the ticks are taken from it at that moment.
  tour->supportedPlatforms = {Tours::Platform::Android, Tours::Platform::VR};
  Dialogs::Prompt("Supported Platforms");
  auto* prompt = Last<UI::DialogPrompt>();
  ASSERT_NE(prompt, nullptr);
  ASSERT_EQ(prompt->fields.size(), 5u);
  std::vector<bool> ticks;
  for (const auto& field : prompt->fields)
    ticks.push_back(static_cast<UI::DialogPromptCheckboxField*>(field.get())->ticked());
  // There is one checkbox for each of the five platforms. Android is at index 1 and VR at index 4,
  // which gives false, true, false, false, true.
  EXPECT_EQ(ticks, (std::vector<bool>{false, true, false, false, true}));
  // Tick WebGL, untick VR.
  static_cast<UI::DialogPromptCheckboxField*>(prompt->fields[0].get())
      ->checkbox->toggle->isOn(true);
  static_cast<UI::DialogPromptCheckboxField*>(prompt->fields[4].get())
      ->checkbox->toggle->isOn(false);
  prompt->AffirmativeButtonClicked();
  // The comparison depends on order: Android, which was in the list before, comes ahead of WebGL,
  // although the checkbox for WebGL is the first one.
  EXPECT_EQ(tour->supportedPlatforms,
            (std::vector<Tours::Platform>{Tours::Platform::Android, Tours::Platform::WebGL}));
}

// The three buttons do three things: the affirmative one stores the typed key, the dismissive one
// removes the target, and the neutral one opens a list to pick from.
TEST_F(TourDialogsTest, TheTeleportPromptSetsRemovesOrPicksATarget) {
  auto step = Controller::currentProcedure()->currentStep();
  Dialogs::Prompt("Set Teleport Location");
  Field(0)->inputField->text("Blower");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  ASSERT_TRUE(step->inspectionTargetPropertyData());
  EXPECT_EQ(step->inspectionTargetPropertyData()->key, "Blower");

  Dialogs::Prompt("Set Teleport Location");
  // A new prompt starts from the step's current target, which shows that the key was stored in the
  // step.
  EXPECT_EQ(Field(0)->defaultText, "Blower");
  Last<UI::DialogPrompt>()->DismissiveButtonClicked();
  EXPECT_FALSE(step->inspectionTargetPropertyData()) << "\"Remove Teleport Location\"";

  // The list is filled from an inspector's targets, so one is made here with a single entry. The
  // object is called "Panel" and the location "Control board", which shows which of the two names
  // is used.
  auto* inspector =
      engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectorController>();
  auto* target =
      engine::SceneObject::Create("Panel")->AddComponent<ViewHandling::InspectionTarget>();
  target->LocationName = "Control board";
  inspector->InspectorObjectList = {engine::Ref<ViewHandling::InspectionTarget>(target)};
  Dialogs::Prompt("Set Teleport Location");
  Last<UI::DialogPrompt>()->NeutralButtonClicked();
  auto* list = Last<UI::DialogSimpleList>();
  ASSERT_NE(list, nullptr);
  // One target plus the entry "None", which comes last.
  ASSERT_EQ(list->optionDataList->options.size(), 2u);
  EXPECT_EQ(list->optionDataList->options[0]->text, "Control board");
  EXPECT_EQ(list->optionDataList->options[1]->text, "None");
  // Runs the option's callback directly, as choosing it would. The step then has the location name
  // as its key, just as if it had been typed.
  list->optionDataList->options[0]->onOptionSelected();
  EXPECT_EQ(step->inspectionTargetPropertyData()->key, "Control board");
}

TEST_F(TourDialogsTest, TheActionObjectPromptSetsOneGoalAndTheFlagOrRemovesThem) {
  auto step = Controller::currentProcedure()->currentStep();
  // Gives the step exactly one goal beforehand, since that is the case in which the prompt fills
  // in its fields.
  step->actionObjectPropertyData(
      std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("valve", "Open"));
  Dialogs::Prompt("Set Action Object");
  auto* prompt = Last<UI::DialogPrompt>();
  // The checkbox is field 0, the action's id field 1 and its state field 2, so Field may be used
  // for the last two but not for the first.
  ASSERT_EQ(prompt->fields.size(), 3u);
  EXPECT_EQ(Field(1)->defaultText, "valve") << "one goal: prefilled";
  EXPECT_EQ(Field(2)->defaultText, "Open");
  static_cast<UI::DialogPromptCheckboxField*>(prompt->fields[0].get())
      ->checkbox->toggle->isOn(true);
  Field(1)->inputField->text("igniter");
  Field(2)->inputField->text("");  // the state may stay empty
  prompt->AffirmativeButtonClicked();
  EXPECT_TRUE(step->pullAOFromPG());
  auto entry = step->actionObjectPropertyData();
  ASSERT_TRUE(entry);
  // Still one entry: "igniter" takes the place of "valve" and is not added beside it.
  ASSERT_EQ(entry->actionObjects->size(), 1u);
  EXPECT_EQ(entry->actionObjects->front()->actionID, "igniter");

  Dialogs::Prompt("Set Action Object");
  Last<UI::DialogPrompt>()->DismissiveButtonClicked();
  EXPECT_FALSE(step->actionObjectPropertyData()) << "\"Remove Action Object\"";
}

TEST_F(TourDialogsTest, DeletingTheStepAsksFirst) {
  Dialogs::Prompt("Delete Step");
  auto* alert = Last<UI::DialogAlert>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(Controller::currentProcedure()->totalSteps(), 2) << "nothing before the answer";
  // The step goes when the alert is confirmed; opening the prompt alone left both steps in place.
  alert->AffirmativeButtonClicked();
  EXPECT_EQ(Controller::currentProcedure()->totalSteps(), 1);
}

TEST_F(TourDialogsTest, AFailedSaveOffersTryAgainAndTheRetrySaves) {
  failWrites = true;
  Controller::UpdateInteractionHelper();
  auto* dialog = Last<UI::DialogProgress>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->bodyText);
  // Searches for the server's message within the body, so other text may stand around it.
  EXPECT_NE(dialog->bodyText->text().find("server said no"), std::string::npos);
  // The failed attempt has already been recorded in sent, so the retry is measured against this
  // count and not against zero.
  const size_t sends = sent.size();
  // Writes must work again before the button is pressed, because the retry is sent from within the
  // click.
  failWrites = false;
  dialog->AffirmativeButtonClicked();
  EXPECT_GT(sent.size(), sends) << "\"Try Again\" saves again";
}

using TourDialogsLearnerTest = TourFixture;

// Uses the plain fixture, because the other one starts as an administrator. The prompts are
// counted before and after, inactive ones included, so one left over from elsewhere does not
// matter.
TEST_F(TourDialogsLearnerTest, ALearnerIsNotAskedForANewTour) {
  StartController(false);
  const auto before = engine::FindObjectsOfType<UI::DialogPrompt>(true).size();
  Dialogs::AskAddInteractionHelper();
  EXPECT_EQ(engine::FindObjectsOfType<UI::DialogPrompt>(true).size(), before);
}

// The counterpart of the learner's test: the same call now opens a prompt, and the text of its
// first field becomes the title of the tour that is then current.
TEST_F(TourDialogsTest, AnAdministratorNamesTheNewTour) {
  Dialogs::AskAddInteractionHelper();
  ASSERT_NE(Last<UI::DialogPrompt>(), nullptr);
  Field(0)->inputField->text("Tools");
  Last<UI::DialogPrompt>()->AffirmativeButtonClicked();
  ASSERT_TRUE(Controller::currentProcedure());
  EXPECT_EQ(Controller::currentProcedure()->title, "Tools");
  EXPECT_EQ(Controller::currentProcedure()->id, "") << "no id until it is saved";
}

}  // namespace
}  // namespace Quorvanta::test
