/*
 * Links a window element to a tour, another window or a procedure guide and checks that the choice
 * is shown by name but stored by id. Tests register the possible targets first, then ask an editor
 * for its options, select one and read the property from the element. Selecting "None" takes the
 * property away again. Tours live in a static list shared between tests, while windows and guides
 * are added to the fixture's loader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Find.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/tours/InteractionHelperController.h"
#include "platform/ResourceData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/editors/AddOnTargetEditors.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Tests {
namespace {

namespace Editors = UI::ResourceUI::AddOnEditors;
using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideWindowData;

std::vector<std::string> Texts(const UI::OptionDataList& list) {
  std::vector<std::string> texts;
  for (const auto& option : list.options)
    texts.push_back(option->text);
  return texts;
}

// Selecting by exact text ties the tests to the labels a user sees. A missing label is recorded as
// a failure here, but the calling test continues.
void Pick(const UI::OptionDataList& list, const std::string& text) {
  for (const auto& option : list.options) {
    if (option->text == text) {
      option->onOptionSelected();
      return;
    }
  }
  FAIL() << "no option " << text;
}

class AddOnEditorTargetsTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    element = Add<FrameElement>("Pressure switch");
    view = Drawn(element);
  }
  void TearDown() override {
    // The tours are held in a static list, so they would still be offered in the next test if they
    // were not removed here.
    InteractionHelperController::interactionHelperResourceDatas().clear();
    InputTest::TearDown();
  }
  // Choosing a guide opens a second list after the first, so the one with the highest instance ID
  // is taken as the current one.
  static UI::DialogSimpleList* LastList() {
    UI::DialogSimpleList* last = nullptr;
    for (auto* list : engine::FindObjectsOfType<UI::DialogSimpleList>(true)) {
      if (!last || list->GetInstanceID() > last->GetInstanceID()) last = list;
    }
    return last;
  }
  std::shared_ptr<FrameElement> element;
  WindowElementView* view = nullptr;
};

TEST_F(AddOnEditorTargetsTest, ATourIsPickedByNameAndStoredById) {
  auto& tours = InteractionHelperController::interactionHelperResourceDatas();
  // The first element spells out std::pair to fix the type of the braced list; the second is
  // converted to that type.
  for (const auto& [id, name] :
       {std::pair{"rd-tour-1", "Breaker tour"}, {"rd-tour-2", "Meter tour"}}) {
    auto record = std::make_shared<WebPlatform::ResourceData>();
    record->id = id;
    record->name = name;
    tours.push_back(record);
  }
  const auto list = Editors::InteractionHelperOptions(*view);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Breaker tour", "Meter tour", "None"}));
  Pick(*list, "Meter tour");
  ASSERT_NE(element->interactionHelper(), nullptr);
  // The property stores the id and the name is looked up from it. The summary link is checked for
  // the name as well, so the raw id is not what gets shown there.
  EXPECT_EQ(element->interactionHelper()->key, "rd-tour-2");
  EXPECT_EQ(element->interactionHelper()->GetInteractionHelperName(), "Meter tour");
  EXPECT_NE(Editors::AddOnAdminSummary(*element).find("Meter tour</link>"), std::string::npos);
  Pick(*Editors::InteractionHelperOptions(*view), "None");
  EXPECT_EQ(element->interactionHelper(), nullptr);
  EXPECT_EQ(Editors::AddOnAdminSummary(*element), "");
}

TEST_F(AddOnEditorTargetsTest, WindowsAreOfferedInRegistrationOrderByLabel) {
  auto readings = std::make_shared<UI::ResourceUI::ResourceWindowData>("Readings");
  loader->sceneData.push_back(readings);
  // Both windows are drawn before the list is requested. The fixture's own window is the "Manual"
  // entry and comes first.
  window->Draw(canvas->transform(), true);
  readings->Draw(canvas->transform(), true);
  const auto list = Editors::ResourceWindowToggleOptions(*view);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Manual", "Readings", "None"}));
  Pick(*list, "Readings");
  ASSERT_NE(element->resourceWindowToggle(), nullptr);
  EXPECT_EQ(element->resourceWindowToggle()->key, readings->id);
  Pick(*Editors::ResourceWindowToggleOptions(*view), "None");
  EXPECT_EQ(element->resourceWindowToggle(), nullptr);
}

TEST_F(AddOnEditorTargetsTest, AGuideLeadsToItsEndCardsOrToItselfWithoutCards) {
  auto guide = std::make_shared<ProcedureGuideWindowData>("Furnace guide");
  auto empty = std::make_shared<ProcedureGuideWindowData>("Empty guide");
  loader->sceneData.push_back(guide);
  loader->sceneData.push_back(empty);
  // The cards form a small tree: the first question leads to "Replace the fuse" and to "Check the
  // switch", which in turn leads to "Replace the switch". Only the two cards without children are
  // end cards, at different depths, so the walk has to go below the first level and skip the
  // questions.
  auto first = AddTo<ProcedureGuideCardElementData>(guide, "Is there power?");
  AddTo<ProcedureGuideCardElementData>(first, "Replace the fuse");
  auto deeper = AddTo<ProcedureGuideCardElementData>(first, "Check the switch");
  auto last = AddTo<ProcedureGuideCardElementData>(deeper, "Replace the switch");
  // The menu entry opens the guide list.
  Pick(view->EditorOptions(), "Set Procedure Guide");
  UI::DialogSimpleList* guides = LastList();
  ASSERT_NE(guides, nullptr);
  EXPECT_EQ(Texts(*guides->optionDataList),
            (std::vector<std::string>{"Furnace guide", "Empty guide", "None"}));
  // Choosing a guide with cards opens the branch list, where the end card is chosen.
  Pick(*guides->optionDataList, "Furnace guide");
  UI::DialogSimpleList* branches = LastList();
  ASSERT_NE(branches, nullptr);
  EXPECT_EQ(Texts(*branches->optionDataList),
            (std::vector<std::string>{"Replace the fuse", "Replace the switch"}))
      << "end cards depth first, no None";
  Pick(*branches->optionDataList, "Replace the switch");
  ASSERT_NE(element->procedureGuide(), nullptr);
  // Two ids are stored: the key names the guide and answerId the end card within it.
  EXPECT_EQ(element->procedureGuide()->key, guide->id);
  EXPECT_EQ(element->procedureGuide()->answerId, last->id);
  // With no cards to lead to, the guide offers itself as the single choice, so the list is not
  // left empty.
  EXPECT_EQ(Texts(*Editors::BranchAnswerOptions(*view, empty->id)),
            std::vector<std::string>{"Empty guide"});
  Pick(*Editors::ProcedureGuideOptions(*view), "None");
  EXPECT_EQ(element->procedureGuide(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
