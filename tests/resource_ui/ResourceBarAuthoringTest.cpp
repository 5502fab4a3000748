// The resource bar in admin edit mode: its "Add Window" button and the list "Add New Window".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagrams/DiagramWindowData.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideWindowData.h"
#include "platform/AdminController.h"
#include "resource_ui/CalculatorWindowData.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonData.h"
#include "resource_ui/bar/ResourceBarAuthoring.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarMenuData.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Tests {
namespace {

using engine::RectTransform;
using UI::ResourceUI::ResourceBar;
using UI::ResourceUI::ResourceBarButtonData;
using UI::ResourceUI::ResourceBarData;
using UI::ResourceUI::ResourceBarView;
using UI::ResourceUI::UIDataCopier;
using UI::ResourceUI::UIRootLoader;
namespace Authoring = UI::ResourceUI::ResourceBarAuthoring;

// Each test starts with an undrawn bar, an empty clipboard and a dialog manager. Drawn puts the
// bar on the region, and Choose then acts like an author picking an entry from the list.
class ResourceBarAuthoringTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The bar and the clipboard are shared statics, so both are reset before and after each test.
    ResourceBar::Reset();
    UIDataCopier::copied().clear();
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    // Choosing entries opens lists and prompts, which need a dialog manager in the scene.
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    region = engine::UIFactory::CreateUIObject("Bottom", canvas->transform());
    // The region gets a definite size, 800 by 60, for the bar to be laid out in.
    static_cast<RectTransform*>(region->transform())->sizeDelta({800, 60});
    bar = std::make_shared<ResourceBarData>("Resource Bar");
    engine::Player::Run(1);
  }
  void TearDown() override {
    // Edit mode is switched off here as well as in the tests, because a test that stops at a fatal
    // assertion never gets to its own switch. It comes first, while the bar still exists.
    AdminController::Instance()->adminEditMode(false);
    ResourceBar::Reset();
    UIDataCopier::copied().clear();
    EngineTest::TearDown();
  }
  // Draws the bar and returns its view. The tests assert that it isn't null before they use it.
  ResourceBarView* Drawn() {
    ResourceBar::Instance()->Draw(region->transform(), bar);
    return ResourceBar::Instance()->resourceElement.get();
  }
  // A null entry becomes an empty text instead of being skipped, so positions in the result match
  // positions in the list.
  static std::vector<std::string> Texts(const UI::OptionDataList& list) {
    std::vector<std::string> texts;
    for (const auto& option : list.options)
      texts.push_back(option ? option->text : "");
    return texts;
  }
  // Picks the entry with that text from the list "Add New Window".
  void Choose(ResourceBarView& view, const std::string& text) {
    // The list is built anew for each pick, so it reflects the clipboard at that moment.
    auto list = Authoring::AddChildOptions(view, view.transform());
    for (const auto& option : list->options) {
      if (option && option->text == text) {
        option->onOptionSelected();
        // Stops at the first match, so one call selects one entry. If the loop runs to its end the
        // test is marked as failed but goes on.
        return;
      }
    }
    ADD_FAILURE() << "no entry " << text;
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  engine::SceneObject* region = nullptr;
  std::shared_ptr<ResourceBarData> bar;
};

TEST_F(ResourceBarAuthoringTest, TheAddWindowButtonShowsOnlyInEditModeAndOpensTheList) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->addChildElementButton.get(), nullptr) << "made on the first switch into edit";

  AdminController::Instance()->SetAdminMode(true);
  // Frames are run after the switch, and again after the click, before the results are looked at.
  engine::Player::Run(2);
  ASSERT_NE(view->addChildElementButton.get(), nullptr);
  EXPECT_TRUE(view->addChildElementButton->sceneObject()->activeSelf());
  view->addChildElementButton->onClick.Invoke();
  engine::Player::Run(2);
  // Looks for a list that is actually shown, because finding a list object alone would not prove
  // that the click opened it.
  UI::DialogSimpleList* shown = nullptr;
  for (auto* list : engine::FindObjectsOfType<UI::DialogSimpleList>())
    if (list->isShown()) shown = list;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->titleText, "Add New Window");

  AdminController::Instance()->SetAdminMode(false);
  engine::Player::Run(2);
  // Leaving edit mode keeps the button and deactivates its object, so the pointer stays valid
  // here.
  EXPECT_FALSE(view->addChildElementButton->sceneObject()->activeSelf());
}

TEST_F(ResourceBarAuthoringTest, TheListOffersPasteOnlyWhileTheClipboardHoldsARecord) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // The order matters as well as the texts: the lists are compared as whole vectors, with "Cancel"
  // last.
  const std::vector<std::string> kinds = {"Clipboard Window",
                                          "Procedure Guide Window",
                                          "Resources Window",
                                          "Calculator Window",
                                          "Diagram Window",
                                          "Action Object Button",
                                          "Menu",
                                          "Toolbox",
                                          "Cancel"};
  EXPECT_EQ(Texts(*Authoring::AddChildOptions(*view, view->transform())), kinds);

  // This record is not stored in the loader. Being on the clipboard is enough for the entry to
  // appear.
  UIDataCopier::CopyToClipboard(std::make_shared<ResourceBarButtonData>("Manual"));
  std::vector<std::string> withPaste = {"Paste From Clipboard"};
  // "Paste From Clipboard" goes before all the kinds, and their own order doesn't change.
  withPaste.insert(withPaste.end(), kinds.begin(), kinds.end());
  EXPECT_EQ(Texts(*Authoring::AddChildOptions(*view, view->transform())), withPaste);
}

// The bar record is never stored, yet "Paste From Clipboard" puts the copy on it.
TEST_F(ResourceBarAuthoringTest, PastingOntoTheBarAddsACopyOfTheClipboardRecord) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  auto manual = std::make_shared<ResourceBarButtonData>("Manual");
  loader->sceneData.push_back(manual);
  UIDataCopier::CopyToClipboard(manual);
  Choose(*view, "Paste From Clipboard");
  // The copy is drawn from a queue, so frames have to pass before it has a view.
  engine::Player::Run(5);
  const auto buttons = bar->GetChildrenOfType<ResourceBarButtonData>(false);
  ASSERT_EQ(buttons.size(), 1u);
  // A new object with a new id is needed because children are referred to by id: with the same id
  // the bar would point at the original. The label is carried over.
  EXPECT_NE(buttons[0], manual);
  EXPECT_NE(buttons[0]->id, manual->id);
  EXPECT_EQ(buttons[0]->label(), "Manual");
  EXPECT_NE(buttons[0]->resourceElement.get(), nullptr) << "drawn through the draw queue";
}

// Each window entry adds a bar button holding one new window of its kind; the window kinds
// of the guides and the diagrams come from those libraries.
TEST_F(ResourceBarAuthoringTest, AWindowEntryAddsAButtonWithTheWindowUnderIt) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // The three picks also fix the order: buttons are added at the end, so buttons[0] belongs to the
  // calculator, buttons[1] to the guide and buttons[2] to the diagram.
  Choose(*view, "Calculator Window");
  Choose(*view, "Procedure Guide Window");
  Choose(*view, "Diagram Window");
  const auto buttons = bar->GetChildrenOfType<ResourceBarButtonData>(false);
  ASSERT_EQ(buttons.size(), 3u);
  for (const auto& button : buttons) {
    // No frame has run since the picks, unlike after pasting, where the copy waits for the queue.
    EXPECT_NE(button->resourceElement.get(), nullptr) << "drawn at once";
    EXPECT_EQ(button->childrenIDs.size(), 1u);
  }
  using UI::ResourceUI::CalculatorWindowData;
  using UI::ResourceUI::DiagramWindowData;
  using UI::ResourceUI::ProcedureGuideWindowData;
  // The child count above shows that there is one window; these checks show that it is of the
  // chosen kind.
  EXPECT_EQ(buttons[0]->GetChildrenOfType<CalculatorWindowData>(false).size(), 1u);
  EXPECT_EQ(buttons[1]->GetChildrenOfType<ProcedureGuideWindowData>(false).size(), 1u);
  EXPECT_EQ(buttons[2]->GetChildrenOfType<DiagramWindowData>(false).size(), 1u);
}

TEST_F(ResourceBarAuthoringTest, MenuAndActionObjectButtonAreAddedAndCancelAddsNothing) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // "Cancel" is picked while the bar is still empty, so any record it added would show.
  Choose(*view, "Cancel");
  EXPECT_TRUE(bar->childrenIDs.empty());

  // The menu needs no further input, so it is on the bar as soon as the entry is picked.
  Choose(*view, "Menu");
  EXPECT_EQ(bar->GetChildrenOfType<UI::ResourceUI::ResourceBarMenuData>(false).size(), 1u);

  // This entry adds nothing by itself: it opens a prompt, and the button is made when that is
  // confirmed.
  Choose(*view, "Action Object Button");
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->titleText, "Add Action Object Button");
  EXPECT_EQ(prompt->neutralButtonText, "Pick From Existing");
  // The values fill the prompt's fields in order, first the action id and then the active state.
  Confirm({"door-panel", "Open"});
  using UI::ResourceUI::ResourceBarActionObjectButtonData;
  const auto added = bar->GetChildrenOfType<ResourceBarActionObjectButtonData>(false);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->actionID(), "door-panel");
  EXPECT_EQ(added[0]->activeStateName(), "Open");
  EXPECT_NE(added[0]->resourceElement.get(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
