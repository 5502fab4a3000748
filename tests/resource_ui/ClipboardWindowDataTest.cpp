// The clipboard, calculator and resources window kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/CalculatorWindowData.h"
#include "resource_ui/ClipboardWindowData.h"
#include "resource_ui/ClipboardWindowView.h"
#include "resource_ui/ResourcesWindowData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/elements/LabelElementData.h"
#include "resource_ui/elements/containers/CategoryDropdownData.h"
#include "resource_ui/elements/containers/MultiPageElementData.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"
#include "resource_ui/elements/inputs/InputElementDropdownData.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementToggleData.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using InteractionSystem::AnswerAttempt;
using UI::ResourceUI::ClipboardWindowData;
using UI::ResourceUI::ClipboardWindowView;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataPtr;
using UI::ResourceUI::UIRootLoader;

// A scored question with one answer of its own.
class Question : public UIData, public UI::ResourceUI::IAssessable {
 public:
  // Takes the attempt by value and moves it in, so a test can pass a temporary or keep its own
  // copy.
  explicit Question(AnswerAttempt attempt) : attempt_(std::move(attempt)) {}
  std::vector<AnswerAttempt> AnswerAttempts() const override { return {attempt_}; }

 private:
  AnswerAttempt attempt_;
};

// Wires up a minimal editor: a loader holding the records, a current learning resource to receive
// attempts, and one clipboard window joined to its view. Tests add records through the loader's
// sceneData and read the results from the resource or the view.
class ClipboardWindowDataTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    resource = std::make_shared<WebPlatform::LearningResource>();
    // The current resource is static state; UpdateAttempt on the window writes its result there,
    // so it must be set before any test body runs.
    ActivityController::currentLearningResource() = resource;
    window = std::make_shared<ClipboardWindowData>("Clipboard");
    loader->sceneData.push_back(window);
    view = engine::SceneObject::Create("Clipboard")->AddComponent<ClipboardWindowView>();
    view->Draw(window);
    // The link is needed in both directions: Draw gives the view its record, and this line gives
    // the record its view.
    window->resourceElement = view;
    // The copy buffer is static. Anything left in it would put a paste entry at the head of the
    // lists and shift each index the tests use.
    UI::ResourceUI::UIDataCopier::copied().clear();
  }
  void TearDown() override {
    ActivityController::currentLearningResource() = nullptr;
    // One test switches VR on and does not switch it back, so the flag is reset here for the tests
    // that follow.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  void AddQuestion(AnswerAttempt attempt) {
    auto question = std::make_shared<Question>(std::move(attempt));
    // Registered with the loader before it becomes a child. sceneData also keeps shared ownership,
    // so the question outlives this function although AddChild gets only a reference.
    loader->sceneData.push_back(question);
    window->AddChild(*question);
  }
  // The raw pointers refer to components living on scene objects; the resource and the window are
  // shared records the fixture keeps alive itself.
  UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<ClipboardWindowData> window;
  ClipboardWindowView* view = nullptr;
};

TEST_F(ClipboardWindowDataTest, TheAttemptAndFooterCountTheAnswers) {
  AnswerAttempt right{"q1", "true", true};
  right.submitted = true;  // only submitted answers count as right or wrong
  AddQuestion(right);
  // An empty answer without a status stands for a question not yet answered.
  AddQuestion({"q2", "", std::nullopt});
  window->Initialize();
  ASSERT_TRUE(resource->attempt);
  // Two questions, one of them answered and right: 1 / 2 gives 0.5 both for completeness and for
  // the score.
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 0.5f);
  EXPECT_FLOAT_EQ(resource->attempt->score, 0.5f);
  // The two literals join into one string, so the comparison is exact down to key order and the
  // lack of spaces. A missing status is written as null, not false.
  EXPECT_EQ(resource->attempt->answers, R"([{"id":"q1","answer":"true","answerStatus":true},)"
                                        R"({"id":"q2","answer":"","answerStatus":null}])");
  // The three counts add up to the number of questions: 1 right, 0 wrong, 1 open.
  EXPECT_EQ(view->footer().correct, 1);
  EXPECT_EQ(view->footer().incorrect, 0);
  EXPECT_EQ(view->footer().unanswered, 1);
  EXPECT_TRUE(view->footerShown());

  // The questions are unchanged, so the mode alone hides the footer, and it takes effect at the
  // next UpdateAttempt.
  resource->level_mode = "assessment";
  window->UpdateAttempt();
  EXPECT_FALSE(view->footerShown()) << "hidden in assessment mode";
}

TEST_F(ClipboardWindowDataTest, AWindowWithoutQuestionsSendsNothingAnsweredAndHidesItsFooter) {
  window->UpdateAttempt();
  ASSERT_TRUE(resource->attempt);
  // With no questions the result is a plain 0 rather than a division by zero, and the answers are
  // an empty list, not an empty string.
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 0.0f);
  EXPECT_FLOAT_EQ(resource->attempt->score, 0.0f);
  EXPECT_EQ(resource->attempt->answers, "[]");
  EXPECT_FALSE(view->footerShown());

  // Initialising an empty window keeps the attempt another assessment sent.
  resource->UpdateAttempt(0.25f, 0.25f, R"([{"id":"door"}])");
  // Differs from the direct UpdateAttempt call at the start, which did write "[]": Initialize
  // leaves the attempt alone when the window has no questions.
  window->Initialize();
  EXPECT_EQ(resource->attempt->answers, R"([{"id":"door"}])");
}

TEST_F(ClipboardWindowDataTest, EachKindDocksWhereItBelongs) {
  using UI::WindowAlignment;
  // The clipboard window's side depends on VR: left on the desktop, centred in VR. The flag stays
  // on for the rest of this test, so the other two windows are checked under VR only.
  EXPECT_EQ(view->windowAlignment(), WindowAlignment::MiddleLeft);
  engine::Application::isVR(true);
  EXPECT_EQ(view->windowAlignment(), WindowAlignment::MiddleCenter);
  auto* resources =
      engine::SceneObject::Create("Resources")->AddComponent<UI::ResourceUI::ResourcesWindowView>();
  // 120 is below the window's lower limit, so it reads back as 400.
  resources->minWidth(120.0f);
  EXPECT_EQ(resources->windowAlignment(), WindowAlignment::MiddleRight);
  EXPECT_FLOAT_EQ(resources->minWidth(), 400.0f);
  auto* calculator = engine::SceneObject::Create("Calculator")
                         ->AddComponent<UI::ResourceUI::CalculatorWindowView>();
  EXPECT_EQ(calculator->windowAlignment(), WindowAlignment::MiddleCenter);
  // The layout pass is run by hand, and the width is read after it.
  view->CalculateLayoutInputHorizontal();
  EXPECT_FLOAT_EQ(view->minWidth(), 500.0f);
}

TEST_F(ClipboardWindowDataTest, PasteFromClipboardLeadsTheAddChildListOnlyAfterACopy) {
  namespace Kinds = UI::ResourceUI::WindowKinds;
  // Nothing has been copied yet, so the list holds exactly one entry per clipboard child kind and
  // starts with the first of them.
  auto before = Kinds::AddChildOptions(*view, nullptr, Kinds::ClipboardChildren(), true);
  ASSERT_FALSE(before->options.empty());
  EXPECT_EQ(before->options[0]->text, "Category/Dropdown");
  EXPECT_EQ(before->options.size(), Kinds::ClipboardChildren().size());
  UI::ResourceUI::UIDataCopier::CopyToClipboard(window);
  // The list has to be built again after the copy; the paste entry comes first and pushes the
  // others down by one.
  auto after = Kinds::AddChildOptions(*view, nullptr, Kinds::ClipboardChildren(), true);
  EXPECT_EQ(after->options[0]->text, "Paste From Clipboard");
  // Counted after the copy, so that the difference below comes from the selected entry alone.
  const size_t records = loader->sceneData.size();
  // The procedure-guide input is a kind the guides library registers: its entry adds one.
  const auto guideInput = std::find_if(after->options.begin(), after->options.end(), [](auto& o) {
    return o->text == "Input Element/Procedure Guide";
  });
  ASSERT_NE(guideInput, after->options.end());
  (*guideInput)->onOptionSelected();
  EXPECT_EQ(loader->sceneData.size(), records + 1);
  ASSERT_EQ(window->childrenIDs.size(), 1u);
  // The kind is checked by its stored name, which needs no knowledge of the concrete type here.
  EXPECT_EQ(UI::ResourceUI::UIDataFormat::KindName(*window->children().back()),
            "InputElementProcedureGuideData");
  after->options[0]->onOptionSelected();
  EXPECT_EQ(window->childrenIDs.size(), 2u) << "the paste adds the copied record";
}

// Selects the entries one after another and looks at the record each adds. The table must keep the
// order of ClipboardChildren(), because one index is used for the table, the option list and the
// kind lookup.
TEST_F(ClipboardWindowDataTest, EachBuiltEntryOfTheAddChildListAddsItsKindTheOthersNothing) {
  namespace Kinds = UI::ResourceUI::WindowKinds;
  namespace R = UI::ResourceUI;
  using Check = bool (*)(const UIDataPtr&);
  struct Case {
    const char* text;
    Check isKind;  // null: the kind is not part of this library
  } cases[] = {
      {"Category/Dropdown",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::CategoryDropdownData>(r); }},
      {"Input Element/Dropdown",
       [](const UIDataPtr& r) {
         return !!std::dynamic_pointer_cast<R::InputElementDropdownData>(r);
       }},
      {"Input Element/Field",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::InputElementFieldData>(r); }},
      {"Input Element/Toggle",
       [](const UIDataPtr& r) {
         return !!std::dynamic_pointer_cast<R::InputElementToggleData>(r);
       }},
      {"Input Element/Toggle Group",
       [](const UIDataPtr& r) {
         return !!std::dynamic_pointer_cast<R::InputElementToggleGroupData>(r);
       }},
      {"Input Element/Calculator",
       [](const UIDataPtr& r) {
         return !!std::dynamic_pointer_cast<R::InputElementCalculatorData>(r);
       }},
      {"Input Element/Procedure Guide", nullptr},
      {"Label Element",
       [](const UIDataPtr& r) {
         auto label = std::dynamic_pointer_cast<R::LabelElementData>(r);
         // The type alone is not enough here: a label added from this list must also start out as
         // a second-level heading.
         return label && label->format() == R::Label::Format::heading2;
       }},
      {"Separator",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::SeparatorElementData>(r); }},
      {"Image Element",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::ImageElementData>(r); }},
      {"Note Element",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::NoteElementData>(r); }},
      {"Horizontal Group",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::HorizontalGroupData>(r); }},
      {"Resource Element Group",
       [](const UIDataPtr& r) {
         return !!std::dynamic_pointer_cast<R::ResourceElementGroupData>(r);
       }},
      {"Multi Page Container",
       [](const UIDataPtr& r) { return !!std::dynamic_pointer_cast<R::MultiPageElementData>(r); }},
  };
  auto list = Kinds::AddChildOptions(*view, view->transform(), Kinds::ClipboardChildren(), true);
  // Equal lengths are required before the loop indexes both lists. The count also relies on an
  // empty copy buffer, since a paste entry would add one.
  ASSERT_EQ(list->options.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(list->options[i]->text, c.text);
    // Whether the kind can be created is asked of the registry by its view kind, independently of
    // the table's own expectation.
    const bool built = Kinds::IsChildKindBuilt(Kinds::ClipboardChildren()[i].viewKind);
    if (c.isKind == nullptr && built) continue;  // a kind another library registers
    EXPECT_EQ(built, c.isKind != nullptr) << c.text;
    // The window collects children across the loop, so each pass compares with the count just
    // before its own selection.
    const size_t before = window->childrenIDs.size();
    list->options[i]->onOptionSelected();
    if (c.isKind == nullptr) {
      // An entry whose kind cannot be created may be selected without harm to the window: the
      // number of children stays the same.
      EXPECT_EQ(window->childrenIDs.size(), before) << c.text;
      continue;
    }
    // Fatal on failure, because the next line reads the last child and would otherwise pick up the
    // one from an earlier pass.
    ASSERT_EQ(window->childrenIDs.size(), before + 1) << c.text;
    const UIDataPtr added = window->children().back();
    EXPECT_TRUE(c.isKind(added)) << c.text;
    EXPECT_TRUE(added->isDrawn()) << c.text << " is drawn at once";
    // The new record must also be registered with the loader, not merely attached to the window.
    EXPECT_NE(std::find(loader->sceneData.begin(), loader->sceneData.end(), added),
              loader->sceneData.end());
  }
}

TEST_F(ClipboardWindowDataTest, TheCalculatorListAddsFieldsAndCalculators) {
  namespace Kinds = UI::ResourceUI::WindowKinds;
  auto list = Kinds::AddChildOptions(*view, view->transform(), Kinds::CalculatorChildren(), false);
  ASSERT_EQ(list->options.size(), 2u);
  // Options act only when selected. The children then appear in the order of selection, field
  // first and calculator second.
  list->options[0]->onOptionSelected();
  list->options[1]->onOptionSelected();
  auto children = window->children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<UI::ResourceUI::InputElementFieldData>(children[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<UI::ResourceUI::InputElementCalculatorData>(children[1]));
}

// Writes one record of each window kind and reads the text back. The casts succeed only if the
// stored name led to the right concrete type, and the indexes show that the order is kept.
TEST_F(ClipboardWindowDataTest, TheWindowKindsAreStoredUnderTheirOwnNames) {
  std::vector<UIDataPtr> records = {std::make_shared<ClipboardWindowData>("A"),
                                    std::make_shared<UI::ResourceUI::CalculatorWindowData>("B"),
                                    std::make_shared<UI::ResourceUI::ResourcesWindowData>("C")};
  auto read =
      UI::ResourceUI::UIDataFormat::ReadList(UI::ResourceUI::UIDataFormat::WriteList(records));
  // A failed read gives no list, so this has to hold before the elements are accessed.
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ClipboardWindowData>((*read)[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<UI::ResourceUI::CalculatorWindowData>((*read)[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<UI::ResourceUI::ResourcesWindowData>((*read)[2]));
}

TEST_F(ClipboardWindowDataTest, AddingAWindowFromTheBarMakesAButtonWithTheWindowAsItsOnlyChild) {
  namespace Kinds = UI::ResourceUI::WindowKinds;
  // A plain record serves as the bar. It is registered, drawn and linked to its view in the same
  // way as the window in SetUp.
  auto bar = std::make_shared<UIData>("Bar");
  loader->sceneData.push_back(bar);
  auto* barView = engine::SceneObject::Create("Bar")->AddComponent<UI::ResourceUI::UIView>();
  barView->Draw(bar);
  bar->resourceElement = barView;
  // Building the option changes nothing yet; the button and its window are created by
  // onOptionSelected.
  auto option =
      Kinds::AddAsChildElementOption(Kinds::Kind::Calculator, barView, barView->transform());
  EXPECT_EQ(option->text, "Calculator Window");
  option->onOptionSelected();
  // Selecting adds two levels at once: the bar gains a button, and the button gains the window.
  // The bar itself has one new child, not two.
  ASSERT_EQ(bar->children().size(), 1u);
  auto button =
      std::dynamic_pointer_cast<UI::ResourceUI::ResourceBarButtonData>(bar->children()[0]);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isDrawn());
  ASSERT_EQ(button->children().size(), 1u);
  auto added =
      std::dynamic_pointer_cast<UI::ResourceUI::CalculatorWindowData>(button->children()[0]);
  ASSERT_TRUE(added);
  // The window is drawn as well, with a view of the type belonging to its kind.
  EXPECT_TRUE(dynamic_cast<UI::ResourceUI::CalculatorWindowView*>(added->resourceElement.get()));
  // Without a parent view and transform no window is made, and the caller gets null back.
  EXPECT_EQ(Kinds::AddWindow(Kinds::Kind::Resources, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
