// Bar menus: the pop-up's height, opening and closing, sections, and what each kind of
// option does and shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "platform/AdminController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarMenuData.h"
#include "resource_ui/bar/ResourceBarMenuOptionData.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI::ResourceUI;

// Fixture with an empty menu known to the loader. A test fills it with Add, draws it with Drawn
// and then works on the returned view; the virtual clock makes the pop-up's movement repeatable
// frame by frame.
class ResourceBarMenuViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    menu = std::make_shared<ResourceBarMenuData>("Actions");
    loader->sceneData.push_back(menu);
    engine::Player::Run(1);
  }
  // Edit mode lives on a shared controller, not in the fixture. Left on, it would change the later
  // menus, which are 65 higher in edit mode.
  void TearDown() override {
    AdminController::Instance()->adminEditMode(false);
    EngineTest::TearDown();
  }
  // Makes a record, hands it to the loader and appends its id to the parent, so options appear in
  // the order they are added. The parent may be the menu or a section, which is how nested options
  // are built.
  template <class T>
  std::shared_ptr<T> Add(UIData& parent, const std::string& label) {
    auto record = std::make_shared<T>(label);
    loader->sceneData.push_back(record);
    parent.childrenIDs.push_back(record->id);
    return record;
  }
  // Draws whatever the menu member holds at the time, so a test may put another menu there first.
  // Options must be added before this call to be among those the three frames draw.
  ResourceBarMenuView* Drawn() {
    menu->Draw(canvas->transform(), true);
    engine::Player::Run(3);  // the queued options draw
    return menu->menuView();
  }
  // The height as it stands in the current frame, which moves while the pop-up opens or closes;
  // popupContentSize is the size it is heading for.
  static float Height(const ResourceBarMenuView* view) { return view->menuWindow->rect().height; }
  // The background's colour by its style name, so the tests hold whatever actual shade the name
  // stands for.
  static std::string Colour(const ResourceBarMenuOptionView* option) {
    return option->background->imageColor.colorId;
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ResourceBarMenuData> menu;
};

TEST_F(ResourceBarMenuViewTest, TheOpenHeightIsTheOptionsAndHeaderAndRoomForTheAddButton) {
  struct Case {
    bool editMode;
    float height;
  };
  // 235 adds up as three options of 60, four gaps of 5 and 35 for the header: 180 + 20 + 35. Edit
  // mode adds 65 for the add button, which gives 300.
  for (const Case& c : std::vector<Case>{{false, 235.0f}, {true, 300.0f}}) {
    SCOPED_TRACE(c.editMode);
    // Each case needs its own menu: the first one already has three options and is open, and
    // adding to it again would give six.
    menu = std::make_shared<ResourceBarMenuData>("Actions");
    loader->sceneData.push_back(menu);
    for (const char* label : {"One", "Two", "Three"})
      Add<ResourceBarMenuOptionData>(*menu, label);
    // Set before drawing, so the menu is built and measured in the mode under test.
    AdminController::Instance()->adminEditMode(c.editMode);
    ResourceBarMenuView* view = Drawn();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->childMenuOptions().size(), 3u);
    view->Toggle(true);
    // The target size is known as soon as Toggle returns. The window itself gets there over time,
    // so its height is read only after 60 frames, one second on the virtual clock.
    EXPECT_FLOAT_EQ(view->popupContentSize.y, c.height);
    engine::Player::Run(60);
    EXPECT_FLOAT_EQ(Height(view), c.height);
    EXPECT_TRUE(view->menuWindow->sceneObject()->activeSelf());
    // The pop-up has a Canvas of its own, and its sorting order is pinned to the exact value.
    EXPECT_EQ(view->menuWindow->sceneObject()->GetComponent<engine::Canvas>()->sortingOrder(), 250);
  }
}

TEST_F(ResourceBarMenuViewTest, AMenuIsDrawnClosedAndASecondQuickPressClosesFromWhereItStands) {
  for (const char* label : {"One", "Two", "Three"})
    Add<ResourceBarMenuOptionData>(*menu, label);
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // 40 frames are about 0.67 s, more than the half second a closing takes below, so a menu still
  // folding up from its drawing would have finished.
  engine::Player::Run(40);
  EXPECT_FALSE(view->menuWindow->sceneObject()->activeSelf()) << "drawn closed";
  EXPECT_FALSE(view->isOpen());

  // Goes through the switch and not through Toggle, so the link from the button to the pop-up is
  // tested too.
  view->toggleControl()->isOn(true);
  // Six frames are 0.1 s, which must land strictly between closed and the full 235. Without both
  // bounds the comparison after the second press would prove nothing.
  engine::Player::Run(6);
  const float partway = Height(view);
  ASSERT_GT(partway, 0.0f);
  ASSERT_LT(partway, 235.0f);
  view->toggleControl()->isOn(false);
  // One frame after the reversal the height must be below where it stood but above zero. This
  // rules out an opening that runs on, a closing that starts from the full height and a jump
  // straight to closed.
  engine::Player::Run(1);
  EXPECT_LT(Height(view), partway) << "the opening stopped; closing starts from its height";
  EXPECT_GT(Height(view), 0.0f);
  engine::Player::Run(29);  // 0.5 s in all
  EXPECT_FLOAT_EQ(Height(view), 0.0f);
  EXPECT_FALSE(view->menuWindow->sceneObject()->activeSelf());
  // Besides being inactive, the closed window takes no input through its group.
  EXPECT_FALSE(view->menuWindowGroup->interactable());
}

TEST_F(ResourceBarMenuViewTest, AnUnfoldedSectionHoldsItsOptionsAndTheyTurnGrey) {
  // Volts and Amps hang under the section, not the menu, so the menu itself has a single child and
  // its height depends on that section alone.
  auto section = Add<ResourceBarMenuSectionData>(*menu, "Meters");
  Add<ResourceBarMenuOptionData>(*section, "Volts");
  Add<ResourceBarMenuOptionData>(*section, "Amps");
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // The record keeps its view under a general type, so the cast also proves that a section record
  // draws a section view.
  auto* sectionView = dynamic_cast<ResourceBarMenuSectionView*>(section->resourceElement.get());
  ASSERT_NE(sectionView, nullptr);
  const std::vector<UIView*> inside = sectionView->children();
  ASSERT_EQ(inside.size(), 2u);
  // The options sit in the foldout container, whose group fades them as one; that is the alpha
  // read below.
  EXPECT_EQ(inside[0]->transform()->parent(), sectionView->foldoutContainer.get());

  view->Toggle(true);
  auto* nested = dynamic_cast<ResourceBarMenuOptionView*>(inside[0]);
  EXPECT_EQ(Colour(nested), "Primary 1") << "grey only from the refresh after the section's";
  // Opening the menu does not unfold its sections: the section still asks for the height of its
  // own row and its content is fully transparent.
  EXPECT_FLOAT_EQ(sectionView->minHeight(), 60.0f) << "folded";
  EXPECT_FLOAT_EQ(sectionView->foldoutGroup->alpha(), 0.0f);

  sectionView->OnClick();
  EXPECT_TRUE(view->isOpen()) << "a section keeps the menu open";
  // Unfolding adds 135 to the folded 60, which fits two options of 60 and three gaps of 5.
  EXPECT_FLOAT_EQ(sectionView->minHeight(), 195.0f);
  // The pop-up's target follows in the same call, with no frame run: 5 above, the section's 195, 5
  // below and the header's 35 make 240.
  EXPECT_FLOAT_EQ(view->popupContentSize.y, 5.0f + 195.0f + 5.0f + 35.0f);
  EXPECT_EQ(Colour(nested), "Grey");
  EXPECT_EQ(Colour(sectionView), "Highlight 1") << "an open section is current";
  EXPECT_FLOAT_EQ(sectionView->foldoutGroup->alpha(), 1.0f);
}

TEST_F(ResourceBarMenuViewTest, AToolOptionClosesTheMenuAndIsHighlightedOnReopening) {
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Instruments::Tool>();
  meter->toolName = "Multimeter";
  // Only the multimeter is registered, and before drawing. The name "Clamp" therefore has no tool
  // behind it, and its option must cope with a null tool.
  Instruments::ToolManager::RegisterTool(meter);
  auto known = Add<ResourceBarMenuToolOptionData>(*menu, "Multimeter");
  known->toolName("Multimeter");
  auto missing = Add<ResourceBarMenuToolOptionData>(*menu, "Clamp");
  missing->toolName("Clamp");
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  const auto options = view->childMenuOptions();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(known->tool.get(), meter);
  EXPECT_EQ(missing->tool.get(), nullptr);

  view->Toggle(true);
  // With no tool in use, the active tool and the option's tool are both null. Comparing the two
  // pointers alone would call them equal and highlight the unknown tool, so the null case has to
  // be ruled out first.
  EXPECT_EQ(Colour(options[1]), "Primary 1") << "no tool in use: an unknown tool is not current";
  // One click does two things: it makes the tool the active one and closes the menu.
  options[0]->OnClick();
  EXPECT_EQ(Instruments::ToolManager::ActiveTool(), meter);
  EXPECT_FALSE(view->isOpen());
  // The highlight is read after reopening, when the colours have been refreshed against the tool
  // now in use.
  view->Toggle(true);
  EXPECT_EQ(Colour(options[0]), "Highlight 1");
  EXPECT_EQ(Colour(options[1]), "Primary 1");
}

TEST_F(ResourceBarMenuViewTest, AnActionObjectOptionFiresItsEventByNameAndClosesTheMenu) {
  auto option = Add<ResourceBarMenuActionObjectOptionData>(*menu, "Open door");
  option->actionID("door");
  option->activeStateName("Open");
  int fired = 0;
  // The listener counts, so an option that fires its event twice for one click fails as well as
  // one that does not fire.
  EventManager::Instance()->StartListening("door", [&fired] { ++fired; });
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // No action object has the id "door" here. The event is still fired, because the option uses its
  // actionID as the event's name and does not need the object.
  EXPECT_EQ(option->actionObject.get(), nullptr);
  view->Toggle(true);
  view->childMenuOptions().at(0)->OnClick();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(view->isOpen());
  EXPECT_FALSE(view->childMenuOptions().at(0)->isCurrentOption()) << "no such action object";
}

TEST_F(ResourceBarMenuViewTest, TheMenuLabelStaysAsWrittenWhileOptionsAreTranslated) {
  auto* words = Globalization::GlobalizationController::Instance();
  // Both words get a translation, so a label that stays "Actions" is proof that the menu does not
  // translate it, not merely that no translation was found.
  words->staticTranslations["Actions"] = "Acciones";
  words->staticTranslations["Reset"] = "Reiniciar";
  Add<ResourceBarMenuOptionData>(*menu, "Reset");
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(menu->label(), "Actions") << "not the only option's label";
  EXPECT_EQ(view->headerText->text(), "Actions");
  EXPECT_EQ(view->tooltip->text(), "Actions");
  // The minimum width is worked out in this layout pass, so the pass has to run before minWidth is
  // read.
  view->CalculateLayoutInputHorizontal();
  // The label's preferred width plus 63, where a plain bar button would add 67.
  EXPECT_FLOAT_EQ(view->minWidth(), view->tooltip->preferredWidth() + 63.0f)
      << "4 narrower than a plain bar button";
  EXPECT_EQ(view->childMenuOptions().at(0)->textPart()->text(), "Reiniciar");
}

TEST_F(ResourceBarMenuViewTest, TheEmulationBotFindsTheOptionsAndTheirPartsByName) {
  Add<ResourceBarMenuOptionData>(*menu, "One");
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  const engine::Registry& registry = engine::Registry::Instance();
  const engine::TypeInfo* menuType = registry.Find<ResourceBarMenuView>();
  ASSERT_NE(menuType, nullptr);
  // The lookup is by string, so renaming the registered member would still compile and fail only
  // at run time; this test catches that.
  const engine::MemberInfo* options = menuType->FindMember("childMenuOptions");
  ASSERT_NE(options, nullptr);
  // any_cast by value needs the exact type stored. A list of plain pointers would throw
  // std::bad_any_cast, so the registered getter has to keep returning Refs.
  auto listed =
      std::any_cast<std::vector<engine::Ref<ResourceBarMenuOptionView>>>(options->Get(view));
  ASSERT_EQ(listed.size(), 1u);
  const engine::TypeInfo* optionType = registry.Find<ResourceBarMenuOptionView>();
  ASSERT_NE(optionType, nullptr);
  // These two are registered although they are not public: FindMember must find them and isPublic
  // must still answer false.
  for (const char* name : {"text", "button"}) {
    SCOPED_TRACE(name);
    const engine::MemberInfo* field = optionType->FindMember(name);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isPublic());
  }
  EXPECT_NE(listed[0]->buttonPart(), nullptr);
}

TEST_F(ResourceBarMenuViewTest, TheBarsMenuEntryAddsAMenuCaptionedLabel) {
  ResourceBarMenuView* host = Drawn();
  ASSERT_NE(host, nullptr);
  auto entry = ResourceBarMenuView::AddAsChildElementOption(host, canvas->transform());
  EXPECT_EQ(entry->text, "Menu");
  // The menu starts without children, so the one child menu found afterwards is the one this entry
  // added. No frame runs before its view is read, so a queued drawing would fail here.
  entry->onOptionSelected();
  const auto added = menu->GetChildrenOfType<ResourceBarMenuData>(false);
  ASSERT_EQ(added.size(), 1u);
  ASSERT_NE(added[0]->menuView(), nullptr) << "drawn at once";
  EXPECT_EQ(added[0]->menuView()->tooltip->text(), "Label");
}

// Picks row `row` of the list dialog that is shown.
bool PickRow(int row) {
  // Hidden lists are passed over, as are lists too short for the row; a negative row becomes a
  // huge size_t and matches none. The first list that fits gets the click. False means nothing was
  // clicked, so the calling test stops at the step whose dialog is absent.
  for (UI::DialogSimpleList* list : engine::FindObjectsOfType<UI::DialogSimpleList>()) {
    if (!list->isShown() || static_cast<size_t>(row) >= list->options.size()) continue;
    list->options[static_cast<size_t>(row)]->button->onClick.Invoke();
    return true;
  }
  return false;
}

TEST_F(ResourceBarMenuViewTest, AnActionObjectOptionIsCurrentOnlyInItsChosenState) {
  auto* action =
      engine::SceneObject::Create("Door")->AddComponent<InteractionSystem::ActionObject>();
  action->id = "door";
  action->CurrentStateName = "Closed";
  // The scan comes after the object has its id and before the menu is drawn, so the option can
  // find "door" when it is drawn.
  InteractionSystem::ActionObjectController::FindAllActionObjects();
  auto open = Add<ResourceBarMenuActionObjectOptionData>(*menu, "Open door");
  open->actionID("door");
  open->activeStateName("Open");
  auto any = Add<ResourceBarMenuActionObjectOptionData>(*menu, "Door");
  any->actionID("door");
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(open->actionObject.get(), action);
  const auto options = view->childMenuOptions();
  EXPECT_FALSE(options[0]->isCurrentOption());
  // The state is changed on the object alone, with no redraw and no frame, so isCurrentOption has
  // to compare with the object's state at the moment of asking.
  action->CurrentStateName = "Open";
  EXPECT_TRUE(options[0]->isCurrentOption());
  EXPECT_FALSE(options[1]->isCurrentOption()) << "no state named: never current";
}

TEST_F(ResourceBarMenuViewTest, InEditModeTheAddButtonAddsToolAndActionObjectOptions) {
  engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Instruments::Tool>();
  meter->toolName = "Multimeter";
  Instruments::ToolManager::RegisterTool(meter);
  auto* valve =
      engine::SceneObject::Create("Valve")->AddComponent<InteractionSystem::ActionObject>();
  valve->id = "valve";
  // The order matters: "Open" is the second state, which is why row 1 is picked from the list of
  // states below.
  for (const char* name : {"Closed", "Open"}) {
    auto state = std::make_shared<InteractionSystem::InteractionState>();
    state->Name = name;
    valve->states.push_back(state);
  }
  InteractionSystem::ActionObjectController::FindAllActionObjects();
  // Edit mode is on before the menu is drawn, and the add button is active in the drawn menu.
  AdminController::Instance()->adminEditMode(true);
  ResourceBarMenuView* view = Drawn();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->addButton.get(), nullptr);
  EXPECT_TRUE(view->addButton->sceneObject()->activeSelf());

  // A tool option takes two picks, kind and tool; an action object option takes three, kind,
  // object and state. A frame runs after each pick before the next list is looked for.
  view->addButton->onClick.Invoke();
  ASSERT_TRUE(PickRow(0));  // "Tool Menu Option"
  engine::Player::Run(1);
  ASSERT_TRUE(PickRow(0));  // the multimeter
  engine::Player::Run(1);
  view->addButton->onClick.Invoke();
  ASSERT_TRUE(PickRow(1));  // "Action Object Menu Option"
  engine::Player::Run(1);
  ASSERT_TRUE(PickRow(0));  // "valve"
  engine::Player::Run(1);
  ASSERT_TRUE(PickRow(1));  // its state "Open"
  engine::Player::Run(1);

  const auto tools = menu->GetChildrenOfType<ResourceBarMenuToolOptionData>(false);
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(tools[0]->toolName(), "Multimeter");
  // The new option has no label typed in; it takes the tool's name for both its label and its
  // toolName.
  EXPECT_EQ(tools[0]->label(), "Multimeter");
  EXPECT_EQ(tools[0]->tool.get(), meter);
  const auto actions = menu->GetChildrenOfType<ResourceBarMenuActionObjectOptionData>(false);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->actionID(), "valve");
  EXPECT_EQ(actions[0]->activeStateName(), "Open");
  // The menu was drawn before either option existed and is not drawn again by the test, so both
  // views come from the adding itself.
  EXPECT_EQ(view->childMenuOptions().size(), 2u) << "both drawn at once";
}

}  // namespace
}  // namespace Quorvanta::Tests
