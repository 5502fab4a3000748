/*
 * Checks the dropdown from its closed header to its open list: sizes and placement, choosing or
 * cancelling, removing options, and the build of each row. The fixture wires the dropdown by hand
 * to a button on a canvas and records item choices and focus events in two lists, so tests can
 * tell a user's choice from a change made by code. Clicks are sent straight to the trigger
 * components, without a real pointer. Opening and closing are animated, so frames are run before
 * sizes are measured or the panel is expected to be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/DropdownTrigger.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/KeyboardFocus.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI;
using engine::RectTransform;
using engine::Vector2;

// Searches depth first, children in order, and returns the first match or null. The root's own
// name is not compared.
engine::SceneObject* Descendant(engine::SceneObject* root, const std::string& name) {
  for (int32_t i = 0; i < root->transform()->childCount(); ++i) {
    engine::SceneObject* child = root->transform()->GetChild(i)->sceneObject();
    if (child->name() == name) return child;
    if (engine::SceneObject* found = Descendant(child, name)) return found;
  }
  return nullptr;
}

class MaterialDropdownTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1280, 720);
    canvas = engine::UIFactory::CreateCanvas();
    base = engine::UIFactory::CreateButton(canvas->transform(), "Dropdown", "");
    baseRect()->sizeDelta({200, 40});
    dropdown = base->sceneObject()->AddComponent<MaterialDropdown>();
    dropdown->m_BaseTransform = baseRect();
    dropdown->m_BaseSelectable = base;
    // The header writes into the label that the button factory made as the child "Text".
    dropdown->m_ButtonTextContent =
        base->transform()->Find("Text")->sceneObject()->GetComponent<engine::Text>();
    dropdown->placeholder = engine::UIFactory::CreateUIObject("Placeholder", base->transform());
    // Choices are appended, not overwritten, so a test can also see that none or just one was
    // reported.
    dropdown->m_OnItemSelected.AddListener([this](int32_t index) { chosen.push_back(index); });
    // Focus events are listened for under the dropdown's instance ID as text, which keeps
    // dropdowns apart from each other.
    EventManager::Instance()->StartListening(
        std::to_string(dropdown->sceneObject()->GetInstanceID()),
        engine::Delegate<std::string>([this](std::string what) { focus.push_back(what); }));
  }
  void TearDown() override {
    // The VR test turns this process-wide flag on; clearing it here covers a test that fails
    // halfway too.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  RectTransform* baseRect() const { return dynamic_cast<RectTransform*>(base->transform()); }
  void AddOptions(int count) {
    std::vector<std::string> texts;
    // Options are lettered from 'a', so a count of 3 gives "Option a" to "Option c".
    for (int i = 0; i < count; ++i)
      texts.push_back("Option " + std::string(1, char('a' + i)));
    dropdown->AddData(texts);
  }
  engine::SceneObject* panel() const {
    return dropdown->m_DropdownPanel ? dropdown->m_DropdownPanel->sceneObject() : nullptr;
  }
  int panelsOpen() const {
    engine::Transform* holder = dropdown->m_DropdownCanvas->transform();
    int count = 0;
    // A closing panel still counts until it is destroyed, which is how the tests see both a second
    // panel and one that has not yet gone.
    for (int32_t i = 0; i < holder->childCount(); ++i)
      count += Descendant(holder->GetChild(i)->sceneObject(), "PanelLayer") != nullptr ? 1 : 0;
    return count;
  }
  std::string header() const { return dropdown->m_ButtonTextContent->text(); }

  engine::Canvas* canvas = nullptr;
  engine::Button* base = nullptr;
  MaterialDropdown* dropdown = nullptr;
  std::vector<int32_t> chosen;
  std::vector<std::string> focus;
};

TEST_F(MaterialDropdownTest, PanelHeightFollowsOptionsUpToTheMaximum) {
  struct Case {
    int options;
    float fullHeight;
    float panelHeight;
    bool handle;
  };
  // The full height is 30 for each option plus 16: 10 options need 316 and are cut to 200, 5 need
  // 166 and fit, and none leaves the 16 alone.
  for (const Case& c :
       {Case{10, 316, 200, true}, Case{5, 166, 166, false}, Case{0, 16, 16, false}}) {
    // The dropdown is reused between cases, so the options of the case before have to go first.
    dropdown->ClearData();
    AddOptions(c.options);
    dropdown->Show();
    engine::Player::Run(60);
    ASSERT_NE(panel(), nullptr) << c.options;
    EXPECT_FLOAT_EQ(dropdown->m_FullHeight, c.fullHeight) << c.options;
    EXPECT_FLOAT_EQ(dropdown->m_DropdownPanel->sizeDelta().y, c.panelHeight) << c.options;
    EXPECT_EQ(Descendant(panel(), "Handle")->activeSelf(), c.handle) << c.options;
    // The mask is there only when the list has to scroll, just as the handle is.
    const bool clipped =
        Descendant(panel(), "ScrollRect")->GetComponent<engine::RectMask2D>() != nullptr;
    EXPECT_EQ(clipped, c.handle) << c.options;
    EXPECT_EQ(static_cast<int>(dropdown->m_ListItems.size()), c.options);
    EXPECT_FALSE(base->interactable()) << "the base waits while the list is open";
    dropdown->Hide();
    engine::Player::Run(60);
    EXPECT_TRUE(base->interactable());
  }
}

TEST_F(MaterialDropdownTest, OpeningTwiceOpensOnce) {
  AddOptions(3);
  dropdown->Show();
  dropdown->Show();
  engine::Player::Run(2);
  EXPECT_EQ(panelsOpen(), 1);
  EXPECT_EQ(dropdown->m_DropdownCanvas->sortingOrder(), MaterialDropdown::kSortingOrder);
  // The second Show must not report the focus again, nor add another panel.
  EXPECT_EQ(focus, std::vector<std::string>{"focusGained"});
  EXPECT_EQ(KeyboardFocus::holder(), dropdown->sceneObject()) << "typing does not walk";
}

TEST_F(MaterialDropdownTest, PressOutsideTheListClearsTheChoice) {
  AddOptions(3);
  dropdown->Select(1);
  EXPECT_EQ(header(), "OPTION B");
  EXPECT_FALSE(dropdown->placeholder->activeSelf());
  dropdown->Show();
  engine::Player::Run(30);
  engine::PointerEventData pointer;
  // The cancel panel takes the presses that miss the list, and a click on it both clears the
  // selection and closes.
  dropdown->m_CancelPanel->GetComponent<DropdownTrigger>()->OnPointerClick(pointer);
  EXPECT_EQ(dropdown->currentlySelected(), -1);
  EXPECT_EQ(header(), "");
  EXPECT_TRUE(dropdown->placeholder->activeSelf());
  // Only the -1 is recorded: the earlier Select(1) changed the selection without raising the
  // event.
  EXPECT_EQ(chosen, std::vector<int32_t>{-1});
  EXPECT_EQ(focus, (std::vector<std::string>{"focusGained", "focusLost"}));
  engine::Player::Run(60);
  EXPECT_EQ(panelsOpen(), 0) << "the panel goes once it has faded";
}

TEST_F(MaterialDropdownTest, RowClickChoosesRunsTheActionAndCloses) {
  dropdown->AddData(std::vector<std::string>{"Live", "Neutral"});
  int actions = 0;
  // This option lands at index 2, behind the two made from plain texts, and is the one with an
  // action.
  dropdown->AddData(std::make_shared<OptionData>("Earth", nullptr, [&actions] { ++actions; }));
  dropdown->Show();
  engine::Player::Run(30);
  const float first = dropdown->m_ListItems[0].m_RectTransform->position().y;
  const float second = dropdown->m_ListItems[1].m_RectTransform->position().y;
  EXPECT_NEAR(first - second, 30.0f, 1e-3) << "rows stack one item height apart";
  const float layerTop = dropdown->m_PanelLayer->GetWorldCorners()[1].y;
  // The row's position is its centre, so half the 30 row height, 15, is added to the 8 of padding.
  EXPECT_NEAR(layerTop - first, 8.0f + 15.0f, 1e-3) << "the first row 8 below the top";
  engine::PointerEventData pointer;
  dropdown->m_ListItems[2].m_RectTransform->GetComponent<DropdownTrigger>()->OnPointerClick(
      pointer);
  EXPECT_EQ(chosen, std::vector<int32_t>{2});
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(header(), "EARTH");
  EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(MaterialDropdownTest, SelectWhileClosedOnlyChangesTheHeader) {
  AddOptions(3);
  dropdown->Select(2);
  EXPECT_EQ(header(), "OPTION C");
  EXPECT_EQ(dropdown->currentlySelected(), 2);
  // The flag is read when the header is next written, so the Select after it shows the text in its
  // own case.
  dropdown->m_CapitalizeButtonText = false;
  dropdown->Select(0);
  EXPECT_EQ(header(), "Option a");
  // With three options the last valid index is 2; a larger one leaves both the selection and the
  // header alone.
  dropdown->Select(3);  // past the end
  EXPECT_EQ(dropdown->currentlySelected(), 0);
  EXPECT_EQ(header(), "Option a");
  EXPECT_TRUE(chosen.empty());
}

TEST_F(MaterialDropdownTest, RemovalsKeepTheSelectionInsideTheList) {
  struct Case {
    int selected;
    int removed;  // options removed from the end; 5 clears the list
    int expected;
  };
  // Clearing always ends at -1. After a partial removal the selection is kept between 0 and the
  // new last index: 4 of 5 less one becomes 3, no selection becomes 0, and 1 stays as 3 options
  // remain.
  const std::vector<Case> cases = {{3, 5, -1}, {-1, 5, -1}, {4, 1, 3}, {-1, 1, 0}, {1, 2, 1}};
  for (const Case& c : cases) {
    dropdown->ClearData();
    AddOptions(5);
    // Written directly, so that each case starts from the exact value, -1 included, without going
    // through Select.
    dropdown->m_CurrentlySelected = c.selected;
    if (c.removed == 5) {
      dropdown->ClearData();
    } else {
      auto& options = dropdown->optionDataList().options;
      // The pointers are copied out first, so the list handed to RemoveData does not change while
      // options are taken away.
      std::vector<std::shared_ptr<OptionData>> last(options.end() - c.removed, options.end());
      dropdown->RemoveData(last);
    }
    EXPECT_EQ(dropdown->currentlySelected(), c.expected) << c.selected << " less " << c.removed;
  }
}

TEST_F(MaterialDropdownTest, OpenListStaysSixteenInsideTheCanvas) {
  AddOptions(5);
  baseRect()->anchoredPosition({620, -340});  // the base reaches past the bottom right corner
  dropdown->Show();
  engine::Player::Run(60);
  const auto corners = dropdown->m_DropdownPanel->GetWorldCorners();
  const auto area = dynamic_cast<RectTransform*>(canvas->transform())->GetWorldCorners();
  // Corner 0 is the bottom left and corner 2 the top right, so these are the gaps at the right and
  // bottom edges.
  EXPECT_NEAR(area[2].x - corners[2].x, 16.0f, 1e-3) << "right edge";
  EXPECT_NEAR(corners[0].y - area[0].y, 16.0f, 1e-3) << "bottom edge";
}

TEST_F(MaterialDropdownTest, InVrTheListLivesInsideTheWorldCanvas) {
  // The flag and the canvas mode are both set before Show, after which the list's holder is
  // checked without running a frame.
  engine::Application::isVR(true);
  canvas->renderMode(engine::RenderMode::WorldSpace);
  AddOptions(2);
  dropdown->Show();
  engine::Transform* holder = dropdown->m_DropdownCanvas->transform();
  EXPECT_EQ(holder->parent(), canvas->transform());
  // A local scale of 1 lets the list take on the size of the world canvas it hangs under.
  EXPECT_EQ(holder->localScale().x, 1.0f);
  const int32_t vrLayer = engine::Layers::NameToLayer("VR_UI");
  // A negative number means the project has no layer of that name, and then there is nothing to
  // compare.
  if (vrLayer >= 0) {
    EXPECT_EQ(holder->sceneObject()->layer(), vrLayer);
  }
}

TEST_F(MaterialDropdownTest, RowsShowOnlyThePartsTheirOptionHas) {
  // The image type belongs to the list as a whole and decides which kind of icon component the
  // rows get.
  dropdown->m_OptionDataList.imageType = ImageDataType::FontIconImageData;
  const std::string longText(40, 'w');  // 40 x 8 wide at the row's 16 size
  dropdown->AddData(
      std::make_shared<OptionData>("Isolator", FontAwesomeSolidHelper::GetIcon("wrench"), nullptr));
  dropdown->AddData(
      std::make_shared<OptionData>("", FontAwesomeSolidHelper::GetIcon("bolt"), nullptr));
  dropdown->AddData(std::make_shared<OptionData>(longText, nullptr, nullptr));
  dropdown->AddData(std::shared_ptr<OptionData>());  // a null entry: a bare row
  dropdown->Show();
  ASSERT_EQ(dropdown->m_ListItems.size(), 4u);
  struct Row {
    bool label;
    bool icon;
  };
  // The rows follow the options in the order added: text and icon, icon only, text only, and the
  // null entry with neither.
  const std::vector<Row> rows = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const DropdownListItem& item = dropdown->m_ListItems[i];
    EXPECT_EQ(item.m_Text != nullptr, rows[i].label) << i;
    EXPECT_EQ(item.m_Image != nullptr, rows[i].icon) << i;
    if (item.m_Image) {
      EXPECT_NE(dynamic_cast<FontIcon*>(item.m_Image.get()), nullptr) << "the glyph kind of icon";
    }
  }
  // The long text gives 320 and the two 16s bring it to 352, more than the base's 200, so the list
  // grows past its button.
  EXPECT_FLOAT_EQ(dropdown->m_ExpandedSize.x, 40 * 8 + 16 + 16) << "as wide as the widest row";
}

TEST_F(MaterialDropdownTest, ChoicesTooSoonAfterOpeningAreIgnored) {
  AddOptions(3);
  dropdown->m_IgnoreInputAfterShowTimer = 0.5f;
  dropdown->Show();
  engine::Player::Run(12);  // 0.2 s
  engine::PointerEventData pointer;
  // The same trigger is clicked twice, which works because the ignored click leaves the list and
  // its rows in place.
  auto* row = dropdown->m_ListItems[1].m_RectTransform->GetComponent<DropdownTrigger>();
  row->OnPointerClick(pointer);
  EXPECT_TRUE(dropdown->isExpanded());
  EXPECT_TRUE(chosen.empty());
  // The frames add up: 12 and 24 make 36, or 0.6 s since Show, past the 0.5 s in which choices are
  // ignored.
  engine::Player::Run(24);  // 0.6 s
  row->OnPointerClick(pointer);
  EXPECT_EQ(chosen, std::vector<int32_t>{1});
}

}  // namespace
}  // namespace Quorvanta::Tests
