/*
 * Attaches add-ons such as teleport targets, tools, links and answer conditions to a window
 * element through the editors' lists and prompts, and checks what ends up in the element's record.
 * The fixture draws one element, and tests either call an editor on its view or go through the
 * element's menu. Options are run by their text, and a dialog that opens as a result is found as
 * the newest of its kind. Some lists also draw on state outside the element, namely the loader's
 * admin data, an inspection controller in the scene and the static tool list, so tests fill these
 * before asking for options.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Find.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::Tests {
namespace {

namespace Editors = UI::ResourceUI::AddOnEditors;
using UI::ResourceUI::ActionObjectPropertyData;
using UI::ResourceUI::InspectionTargetPropertyData;
using UI::ResourceUI::ToolPropertyData;

// Keeps the list's order, so comparing the result checks the sorting as well as the content.
std::vector<std::string> Texts(const UI::OptionDataList& list) {
  std::vector<std::string> texts;
  for (const auto& option : list.options)
    texts.push_back(option->text);
  return texts;
}

// Runs the first option whose whole text matches; later duplicates are ignored. FAIL() only leaves
// this function, so after a missing option the calling test still goes on to its next line. It
// also requires the function to return void.
void Pick(const UI::OptionDataList& list, const std::string& text) {
  for (const auto& option : list.options) {
    if (option->text == text) {
      option->onOptionSelected();
      return;
    }
  }
  FAIL() << "no option " << text;
}

class AddOnEditorTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    element = Add<FrameElement>("Pressure switch");
    view = Drawn(element);
  }
  // The newest simple list shown.
  static UI::DialogSimpleList* LastList() {
    // Takes the highest instance ID as the newest, which relies on IDs rising as objects are
    // created. The result is null when no list exists, so callers assert on it before use.
    UI::DialogSimpleList* last = nullptr;
    for (auto* list : engine::FindObjectsOfType<UI::DialogSimpleList>(true)) {
      if (!last || list->GetInstanceID() > last->GetInstanceID()) last = list;
    }
    return last;
  }
  std::shared_ptr<FrameElement> element;
  WindowElementView* view = nullptr;
};

TEST_F(AddOnEditorTest, TeleportListIsSortedWholeWithNoneLast) {
  // This name is known only to the admin data, whereas the names below belong to targets in the
  // scene. The list has to merge both sources.
  loader->inspectionTargetAdminDatas.push_back({"Attic"});
  auto* rig = engine::UIFactory::CreateUIObject("Rig");
  auto* controller = rig->AddComponent<ViewHandling::InspectionController>();
  for (const char* name : {"Blower", "Access panel", ""}) {
    auto* target =
        engine::UIFactory::CreateUIObject(name)->AddComponent<ViewHandling::InspectionTarget>();
    target->LocationName = name;
    controller->targets.emplace_back(target);
  }
  const auto list = Editors::TeleportLocationOptions(*view);
  const std::vector<std::string> texts = Texts(*list);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts.back(), "None");
  // The "Add New" entry is sorted in among the locations: "Access" comes before "Add" because c
  // precedes d.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
            (std::vector<std::string>{"Access panel", "Add New Inspection Target", "Blower"}));
  // By its bare name "Attic" would stand before "Blower". It comes after it because the admin
  // marker in front of the name takes part in the sorting.
  EXPECT_EQ(texts[3], Editors::AdminMarker() + "Attic");
  Pick(*list, "Blower");
  ASSERT_TRUE(element->inspectionTargetPropertyData());
  EXPECT_EQ(element->inspectionTargetPropertyData()->key, "Blower");
  // The same list serves a second time: its options act on the element when selected, so "None"
  // removes what "Blower" has just stored.
  Pick(*list, "None");
  EXPECT_FALSE(element->inspectionTargetPropertyData());
}

TEST_F(AddOnEditorTest, ActionObjectListIsSortedWholeAndTheNewPromptKeepsOneGoal) {
  loader->actionObjectAdminDatas.emplace_back("igniter");
  const auto list = Editors::ActionObjectOptions(*view);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Add New Action Object",
                                                    Editors::AdminMarker() + "igniter", "None"}));
  // Two goals: the prompt starts empty, and confirming leaves exactly one goal.
  auto goals = std::make_shared<std::vector<ActionObjectPropertyData::GoalPtr>>();
  goals->push_back(std::make_shared<ActionObjectPropertyData::Goal>("igniter", "Installed"));
  goals->push_back(std::make_shared<ActionObjectPropertyData::Goal>("door", "Open"));
  element->actionObject(std::make_shared<ActionObjectPropertyData>(goals));
  Pick(*list, "Add New Action Object");
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  // The prompt's field order matters to these unchecked casts: the action ID comes first and the
  // expected state second.
  auto* id = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
  auto* state = static_cast<UI::DialogPromptTextField*>(prompt->fields[1].get());
  EXPECT_EQ(id->defaultText, "");
  EXPECT_EQ(state->defaultText, "");
  id->inputField->text("pressure-switch");
  state->inputField->text("Replaced");
  prompt->AffirmativeButtonClicked();
  ASSERT_TRUE(element->actionObject());
  // The entered goal replaces both earlier ones; appending it would give three.
  ASSERT_EQ(element->actionObject()->actionObjects->size(), 1u);
  EXPECT_EQ(element->actionObject()->actionObjects->front()->actionID, "pressure-switch");
  // The admin list learns the object and its state.
  ASSERT_EQ(loader->actionObjectAdminDatas.size(), 2u);
  // Index 1 is the appended entry, since "igniter" keeps index 0. Its state list holds only the
  // state just entered.
  EXPECT_EQ(*loader->actionObjectAdminDatas[1].expectedStateNames,
            std::vector<std::string>{"Replaced"});
  // With one goal the prompt starts from it.
  Editors::AddNewActionObjectPrompt(*view);
  EXPECT_EQ(static_cast<UI::DialogPromptTextField*>(LastPrompt()->fields[0].get())->defaultText,
            "pressure-switch");
}

TEST_F(AddOnEditorTest, ProbeToolThenNoneRemovesTheToolAddOn) {
  auto* object = engine::UIFactory::CreateUIObject("Multimeter");
  // The tool's object is inactive, yet the tool must still be offered: the list is built from the
  // registered tools, not from what is visible.
  object->SetActive(false);
  auto* meter = object->AddComponent<Instruments::ProbeTool>();
  meter->toolName = "Multimeter";
  Instruments::ToolManager::tools().emplace_back(meter);
  // An earlier tool is in place, so the picks below have to overwrite an existing add-on instead
  // of creating the first one.
  element->toolPropertyData(std::make_shared<ToolPropertyData>("Old", ""));
  const auto list = Editors::ToolOptions(*view);
  // Unlike the teleport list, this one is not sorted as a whole: the create entry follows the
  // tools, although "Create" would sort before "Multimeter".
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Multimeter", "Create New Tool", "None"}));
  Pick(*list, "Multimeter");
  // Choosing a probe tool does not end the editing. It opens a second list for the measurement
  // type, and "None" in that list removes the whole tool add-on, not just the type.
  UI::DialogSimpleList* types = LastList();
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->optionDataList->options.size(), 14u);
  EXPECT_EQ(types->optionDataList->options[12]->text, "Length");
  Pick(*types->optionDataList, "Voltage");
  EXPECT_EQ(element->toolPropertyData()->measurementType, "Voltage");
  Pick(*types->optionDataList, "None");
  EXPECT_FALSE(element->toolPropertyData());
  // The tool list is static and outlives the test. Without clearing it, later tests would be
  // offered this meter.
  Instruments::ToolManager::tools().clear();
}

TEST_F(AddOnEditorTest, SummaryLinksEachAddOn) {
  EXPECT_EQ(Editors::AddOnAdminSummary(*element), "");
  element->inspectionTargetPropertyData(std::make_shared<InspectionTargetPropertyData>("Blower"));
  const auto icon = UI::FontAwesomeSolidHelper::GetIcon("map_marker_alt");
  // Every link of the chain may be null, for example when the icon cannot be found. The expected
  // text is then built without a glyph.
  const std::string glyph = icon && icon->fontIconImageData && icon->fontIconImageData->glyph
                                ? icon->fontIconImageData->glyph->GetEncodedString()
                                : std::string();
  EXPECT_EQ(Editors::AddOnAdminSummary(*element),
            "\n<b>AddOns:</b>\n<link=\"Link-IT\">" + glyph + "  Blower</link>");
  element->moreInfo("Check the hose");
  // Only the start of the link is searched for, so this check does not depend on the icon or on
  // how the text is shown.
  EXPECT_NE(Editors::AddOnAdminSummary(*element).find("\n<link=\"Link-MI\">"), std::string::npos);
}

TEST_F(AddOnEditorTest, AnswerDependenceOnAQuestionWithoutAViewOpensTheBasePrompt) {
  auto question = Add<UI::ResourceUI::InputElementFieldData>("Voltage");
  element->SetPropertyDataOfType(std::make_shared<UI::ResourceUI::AnswerDependentPropertyData>(
      question->id, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"24"}),
      UI::ResourceUI::AnswerDependentPropertyData::Mode::Locked));
  // The precondition of the test: the question must have no view, so that the editor has to use
  // the base prompt.
  ASSERT_FALSE(question->isDrawn());
  Editors::AnswerDependentElementEditor(*view);
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get())->defaultText, "24");
  // The comma separates accepted answers, so one entry becomes two. They are kept as text: "24"
  // and "24.0" stay distinct although they are equal as numbers.
  AnswerPrompt("24,24.0");
  ASSERT_TRUE(element->answerDependentProperty());
  EXPECT_EQ(*element->answerDependentProperty()->answers, (std::vector<std::string>{"24", "24.0"}));
  // Dismissing the editor removes the property.
  Editors::AnswerDependentElementEditor(*view);
  LastPrompt()->DismissiveButtonClicked();
  EXPECT_FALSE(element->HasPropertyData(typeid(UI::ResourceUI::AnswerDependentPropertyData)));
}

TEST_F(AddOnEditorTest, AnswerDependenceListsTheDrawnQuestionsOfTheGroup) {
  auto question = Add<UI::ResourceUI::InputElementFieldData>("Voltage");
  // The element has no answer condition yet, so the editor has to ask for the question first and
  // shows a list instead of the answer prompt.
  Ready(question);
  Editors::AnswerDependentElementEditor(*view);
  UI::DialogSimpleList* list = LastList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Texts(*list->optionDataList), (std::vector<std::string>{"Voltage", "None"}));
}

TEST_F(AddOnEditorTest, TheElementMenuOffersTheEditorsAfterTheIdEntry) {
  const auto texts = Texts(view->EditorOptions());
  const auto at = std::find(texts.begin(), texts.end(), "Show Element ID");
  ASSERT_NE(at, texts.end());
  // The end of the range is exclusive, so this compares the eight entries that directly follow the
  // ID entry. Inserting an entry among them shifts the range and fails the test.
  EXPECT_EQ((std::vector<std::string>(at + 1, at + 9)),
            (std::vector<std::string>{"Set Teleport Location", "Set Tool", "Set More Info Text",
                                      "Set External Link", "Set Interaction Helper",
                                      "Set Resource Window Toggle", "Set Procedure Guide",
                                      "Answer Dependent Element"}));
  EXPECT_EQ(texts.back(), "Delete");
  // The entries open their editors on this element: the link prompt stores the link, the
  // more-info prompt the text.
  Pick(view->EditorOptions(), "Set External Link");
  AnswerPrompt("https://docs.quorvanta.test/switch");
  EXPECT_EQ(element->externalLink(), "https://docs.quorvanta.test/switch");
  Pick(view->EditorOptions(), "Set More Info Text");
  AnswerPrompt("Check the hose first");
  EXPECT_EQ(element->moreInfo(), "Check the hose first");
  // The teleport entry shows its list.
  Pick(view->EditorOptions(), "Set Teleport Location");
  UI::DialogSimpleList* list = LastList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Texts(*list->optionDataList).back(), "None");
}

TEST_F(AddOnEditorTest, TheModeEntryOfAnAnswerDependentElementFlipsItsMode) {
  using Mode = UI::ResourceUI::AnswerDependentPropertyData::Mode;
  // Builds the menu anew on every call, because the entry's text contains the current mode and an
  // older list would show the previous one. The editor entry "Answer Dependent Element" shares the
  // prefix and is left out.
  const auto modeEntries = [this] {
    std::vector<std::string> found;
    for (const std::string& text : Texts(view->EditorOptions())) {
      if (text.starts_with("Answer Dependent ") && text != "Answer Dependent Element")
        found.push_back(text);
    }
    return found;
  };
  EXPECT_TRUE(modeEntries().empty());
  auto question = Add<UI::ResourceUI::InputElementFieldData>("Voltage");
  element->SetPropertyDataOfType(std::make_shared<UI::ResourceUI::AnswerDependentPropertyData>(
      question->id, std::make_shared<std::vector<std::string>>(std::vector<std::string>{"24"}),
      Mode::Hidden));
  EXPECT_EQ(modeEntries(), std::vector<std::string>{"Answer Dependent Hidden"});
  // The entry names the mode in force, not the one it switches to: choosing "Hidden" gives Locked,
  // and choosing "Locked" leads back to Hidden.
  Pick(view->EditorOptions(), "Answer Dependent Hidden");
  EXPECT_EQ(element->answerDependentProperty()->EffectiveMode(), Mode::Locked);
  EXPECT_EQ(modeEntries(), std::vector<std::string>{"Answer Dependent Locked"});
  Pick(view->EditorOptions(), "Answer Dependent Locked");
  EXPECT_EQ(element->answerDependentProperty()->EffectiveMode(), Mode::Hidden);
}

}  // namespace
}  // namespace Quorvanta::Tests
