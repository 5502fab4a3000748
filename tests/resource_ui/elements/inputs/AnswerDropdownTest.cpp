/*
 * Exercises one dropdown control on a bare canvas, outside any resource view. The fixture builds
 * the control from its registered template and gives it a known size and place, so expected popup
 * heights, widths and offsets can be worked out by hand. Tests hand over options, open the list,
 * run the player so that the animation moves, and then read the popup, the rows and the header
 * text. Rows report a pick through the callback stored in their option. The VR flag and the
 * translations are shared outside the control and have to be set before the options that depend on
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

using engine::RectTransform;
using Option = QuorvantaDropdown::DropdownOption;

class AnswerDropdownTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The height of 720 is the figure from which the flat-screen test works out its limit.
    engine::Screen::SetResolution(1280, 720);
    canvas = engine::UIFactory::CreateCanvas();
    // Registration comes first because the load below asks for the template by the same kTemplate.
    QuorvantaDropdown::RegisterTemplate();
    engine::SceneObject* made = engine::Instantiate(
        engine::Resources::LoadTemplate(QuorvantaDropdown::kTemplate), canvas->transform());
    control = made->AddComponent<QuorvantaDropdown>();
    // With both anchors on the parent's lower left corner, sizeDelta is the real size and
    // positions count from that corner. The pivot (0, 1) places the top left corner, so the
    // control's top edge is at 600 and its bottom edge at 570.
    rect()->anchorMin({0.0f, 0.0f});
    rect()->anchorMax({0.0f, 0.0f});
    rect()->pivot({0.0f, 1.0f});
    rect()->sizeDelta({160.0f, 30.0f});
    rect()->anchoredPosition({100.0f, 600.0f});
    control->Initialize(nullptr, nullptr);
  }
  void TearDown() override {
    // The VR flag is static and outlives the fixture. A test that ends with it on would otherwise
    // change the layout seen by the next one.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  RectTransform* rect() const { return control->rectTransform(); }
  RectTransform* popup() const {
    return dynamic_cast<RectTransform*>(control->popupContent->transform());
  }
  // Labels run from "Option 0" to "Option count-1", and a count of zero gives an empty list. The
  // callbacks write to the fixture's `picked`, so they are valid only while the fixture lives.
  std::vector<Option> Options(int count) {
    std::vector<Option> options;
    for (int i = 0; i < count; ++i)
      options.emplace_back("Option " + std::to_string(i),
                           [this](const std::string& answer) { picked.push_back(answer); });
    return options;
  }
  // The long run lets the opening animation finish, so final heights can be compared within 0.01.
  void OpenFully() {
    control->Show(true);
    engine::Player::Run(150);
  }

  engine::Canvas* canvas = nullptr;
  QuorvantaDropdown* control = nullptr;
  std::vector<std::string> picked;
};

TEST_F(AnswerDropdownTest, EmptyListHoldsOnlyTheHeader) {
  control->SetDropdownOptions({});
  EXPECT_EQ(control->text->text(), "Select an option");
  EXPECT_FALSE(control->popupContent->sceneObject()->activeSelf());
  OpenFully();
  EXPECT_TRUE(control->popupContent->sceneObject()->activeSelf());
  // The height is (rows + 1) * 30, so with no rows the header's 30 remains.
  EXPECT_FLOAT_EQ(control->popupContentSize.y, 30.0f);
  EXPECT_NEAR(popup()->rect().height, 30.0f, 0.01f);
  EXPECT_NEAR(control->popupContent->alpha(), 1.0f, 0.001f);
  EXPECT_TRUE(control->popupContent->blocksRaycasts());
}

TEST_F(AnswerDropdownTest, RowsAreAsTallAsTheControlAndOnlyRowsAreActive) {
  control->SetDropdownOptions(Options(3));
  ASSERT_EQ(control->dropdownOptions.size(), 3u);
  // Three rows and the header make 4 * 30 = 120.
  EXPECT_FLOAT_EQ(control->popupContentSize.y, 4 * 30.0f);
  EXPECT_FALSE(control->dropdownOptionTemplate->activeSelf());
  // Replacing the options replaces every row.
  control->SetDropdownOptions(Options(2));
  // The three earlier rows get one run to go away before the children are counted. The count looks
  // at activeSelf, so a row that is merely switched off does not count either.
  engine::Player::Run(1);
  int active = 0;
  engine::Transform* content = control->dropdownOptionTemplate->transform()->parent();
  for (int32_t i = 0; i < content->childCount(); ++i)
    active += content->GetChild(i)->sceneObject()->activeSelf() ? 1 : 0;
  // The rows share their parent with the inactive template, so 2 also shows that the template is
  // not counted.
  EXPECT_EQ(active, 2);
}

TEST_F(AnswerDropdownTest, WideOptionWidensThePopupNotTheButton) {
  std::vector<Option> options;
  options.emplace_back(std::string(60, 'W'), nullptr);
  control->SetDropdownOptions(std::move(options));
  const float wide = control->dropdownOptions[0]->text->preferredWidth() + 20.0f;
  // Guards the test itself: a text that fitted into 160 would prove nothing about widening.
  ASSERT_GT(wide, 160.0f);
  EXPECT_FLOAT_EQ(control->popupContentSize.x, wide);
  EXPECT_FLOAT_EQ(popup()->rect().width, wide);
  EXPECT_FLOAT_EQ(rect()->rect().width, 160.0f);
}

// On a flat screen the list is cut to the screen height less 70 and lifted by whatever does not
// fit below the control's top edge. In VR it keeps its full height and is not lifted.
TEST_F(AnswerDropdownTest, FlatScreenCutsAndLiftsTheListVrNever) {
  struct Case {
    bool vr;
    float controlTop;
    int rows;
  };
  // With the control's top at 600, 40 rows need 41 * 30 = 1230, are cut to 650 and lifted by 50.
  // At 100, 5 rows need 180, are not cut and are lifted by 80. In VR the 1230 stay and the lift is
  // 0.
  const std::vector<Case> cases = {{false, 600.0f, 40}, {false, 100.0f, 5}, {true, 100.0f, 40}};
  for (const Case& c : cases) {
    engine::Application::isVR(c.vr);
    rect()->anchoredPosition({100.0f, c.controlTop});
    // The flag and the position are set before the options and the opening, so both steps work
    // with this case's values.
    control->SetDropdownOptions(Options(c.rows));
    const float full = (c.rows + 1) * 30.0f;
    const float limit = 720.0f - 70.0f;
    const float height = c.vr ? full : std::min(full, limit);
    const float y = rect()->position().y;
    const float lift = !c.vr && height > y ? height - y : 0.0f;
    OpenFully();
    EXPECT_NEAR(popup()->rect().height, height, 0.01f) << c.vr << " " << c.controlTop;
    EXPECT_NEAR(popup()->anchoredPosition().y, lift, 0.01f) << c.vr << " " << c.controlTop;
    if (c.controlTop == 100.0f && !c.vr) {
      EXPECT_GT(lift, 0.0f);
    }
    // A host layout pass puts a lifted popup back while it stays open.
    control->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(popup()->anchoredPosition().y, 0.0f);
    EXPECT_TRUE(control->popupContent->sceneObject()->activeSelf());
  }
}

TEST_F(AnswerDropdownTest, PickHandsTheUntranslatedAnswerAndCloses) {
  auto* globalization = Globalization::GlobalizationController::Instance();
  // The translation has to be there before the options are set, because the row text is checked
  // right after. "Clean" gets no entry here and is expected to show as it is.
  globalization->staticTranslations["Replace"] = "Reemplazar";
  std::vector<Option> options;
  options.emplace_back("Replace", [this](const std::string& answer) { picked.push_back(answer); });
  options.emplace_back("Clean", nullptr);
  control->SetDropdownOptions(std::move(options));
  EXPECT_EQ(control->dropdownOptions[0]->text->text(), "Reemplazar");
  OpenFully();
  control->dropdownOptions[0]->button->onClick.Invoke();
  // The callback gets the authored "Replace", while the row and the header show "Reemplazar".
  EXPECT_EQ(picked, std::vector<std::string>{"Replace"});
  EXPECT_EQ(control->text->text(), "Reemplazar");
  engine::Player::Run(60);
  EXPECT_FALSE(control->popupContent->sceneObject()->activeSelf());
  // A row without an action still closes and shows its text.
  OpenFully();
  control->dropdownOptions[1]->Click();
  EXPECT_EQ(control->text->text(), "Clean");
  engine::Player::Run(60);
  EXPECT_FALSE(control->popupContent->sceneObject()->activeSelf());
}

// Closing is interrupted after a short run. The height below 60 right after reopening shows that
// the new opening does not carry on from a nearly full 120, and the later checks show that the
// abandoned close does not switch the popup off.
TEST_F(AnswerDropdownTest, ReopeningWhileClosingStartsFromNothing) {
  control->SetDropdownOptions(Options(3));
  OpenFully();
  control->Hide();
  engine::Player::Run(5);
  control->Show(true);
  engine::Player::Run(1);
  EXPECT_TRUE(control->popupContent->sceneObject()->activeSelf());
  EXPECT_LT(popup()->rect().height, 60.0f);
  engine::Player::Run(150);
  EXPECT_TRUE(control->popupContent->sceneObject()->activeSelf());
  EXPECT_NEAR(popup()->rect().height, 120.0f, 0.01f);
}

TEST_F(AnswerDropdownTest, HighlightColoursComeFromTheTheme) {
  control->SetDropdownOptions(Options(2));
  control->HighlightOption(1);
  const auto& plain = *control->dropdownOptions[0];
  const auto& lit = *control->dropdownOptions[1];
  EXPECT_EQ(plain.background->color(), StyleManager::GetColor("Background"));
  EXPECT_EQ(plain.text->color(), StyleManager::GetColor("Dark Text"));
  EXPECT_EQ(lit.background->color(), StyleManager::GetColor("Highlight 1"));
  EXPECT_EQ(lit.text->color(), StyleManager::GetColor("Light Text"));
  // An index of -1 highlights no row. `lit` still refers to the same row object, so this relies on
  // highlighting recolouring rows rather than rebuilding them.
  control->HighlightOption(-1);
  EXPECT_EQ(lit.background->color(), StyleManager::GetColor("Background"));
  EXPECT_EQ(lit.text->color(), StyleManager::GetColor("Dark Text"));
}

TEST_F(AnswerDropdownTest, PlaceholderOnlyOnAnInteractableEmptyControl) {
  control->SetText("");
  EXPECT_TRUE(control->placeholder->enabled());
  // The text is still empty here, so the interactable flag alone hides the placeholder.
  control->interactable(false);
  EXPECT_FALSE(control->placeholder->enabled());
  control->interactable(true);
  control->SetText("24");
  EXPECT_FALSE(control->placeholder->enabled());
  // The control adds 40 to its text's width, whereas a row in the wide-option test adds 20.
  EXPECT_FLOAT_EQ(control->minWidth(), control->text->preferredWidth() + 40.0f);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
