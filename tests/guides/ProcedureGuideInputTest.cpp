// The procedure-guide input: a question answered by walking a guide, or in assessment
// mode by the action-object assessment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "guides/InputElementProcedureGuideData.h"
#include "guides/InputElementProcedureGuideView.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogFeedbackReport.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementProcedureGuideData;
using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::UIData;

// Checks the input that is answered by walking a guide. SetUp puts two windows in the loader: a
// guide of one question with two answer cards, and a window holding the input, which refers to the
// guide by id. Pressing the input, or clicking its drawn button, starts the guide; Walk answers
// its cards; and the guide's end writes the end card's id and the status back to the input. In
// assessment mode no guide starts, and presses open an attempt and then submit it.
class ProcedureGuideInputTest : public engine::testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    Json::JsonLoaderObject::finishedLoading() = true;
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "training";
    resource->learning_resource_version_id = "lrv-1";
    ActivityController::currentLearningResource() = resource;
    ProcedureGuideModel::Get().Reset();

    guide = std::make_shared<ProcedureGuideWindowData>("Guide");
    Add(guide, nullptr);
    first = Card(guide, "Does the inducer run?", "");
    end = Card(first, "Replace the pressure switch", "Yes");
    Card(first, "Check the supply", "No");
    readings = std::make_shared<UI::ResourceUI::ResourceWindowData>("Readings");
    Add(readings, nullptr);
    input = std::make_shared<InputElementProcedureGuideData>("Walk the guide");
    Add(input, readings);
    // The input finds its guide through this add-on, by id; the guide is not a child of the input
    // or of its window.
    input->procedureGuide(
        std::make_shared<UI::ResourceUI::ProcedureGuidePropertyData>(guide->id, ""));
    // The key is entered under the input's id, not the guide's, and names the card the walk must
    // end on. It and the add-on are in place before Initialize.
    loader->answers.push_back({input->id, end->id});
    input->Initialize();
  }
  void TearDown() override {
    // The model, the window record, the resource and the loading flag are reached through static
    // calls and do not belong to this object, so they are cleared by hand. One guide runs at a
    // time, and a run left over could make the next start fail.
    ProcedureGuideModel::Get().Reset();
    ProcedureGuideWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    EngineTest::TearDown();
  }
  // The parent's list takes just the id; the record itself is held by the loader. A null parent
  // makes a top-level record.
  void Add(const std::shared_ptr<UIData>& record, const std::shared_ptr<UIData>& parent) {
    loader->sceneData.push_back(record);
    if (parent) parent->childrenIDs.push_back(record->id);
  }
  std::shared_ptr<ProcedureGuideCardElementData> Card(const std::shared_ptr<UIData>& parent,
                                                      const std::string& question,
                                                      const std::string& answer) {
    auto card = std::make_shared<ProcedureGuideCardElementData>(question);
    card->question(question);
    if (!answer.empty()) card->answer(answer);
    Add(card, parent);
    return card;
  }
  void Walk(bool firstRight) {
    // Choice 1 is "No" and wrong; choice 0 is "Yes" and leads to the end card. A wrong answer
    // leaves the guide on the same card, so the right one can follow at once, but it no longer
    // mends the status.
    if (!firstRight) first->Answered(1);
    first->Answered(0);
    // The guide moves on in the frame after a right answer; without this frame the end card would
    // not be current when it is answered.
    engine::Player::Run(1);
    end->Answered(-1);
    engine::Player::Run(1);
  }

  // Draws the input under the canvas, as its window would, and returns its view.
  UI::ResourceUI::InputElementProcedureGuideView* DrawInput() {
    input->contentParent = canvas->transform();
    input->Draw();
    return input->guideView();
  }
  // A pointer click on the drawn start button.
  static void Click(UI::ResourceUI::InputElementProcedureGuideView& view) {
    // Sent through the event handler, as a pointer's click would be, so that a button that is not
    // interactable can refuse it; calling Press would go past the button.
    engine::PointerEventData click;
    engine::ExecuteEvents::Execute(view.button->sceneObject(), click,
                                   engine::ExecuteEvents::pointerClickHandler);
  }
  static std::string Shown(const UI::ResourceUI::InputElementProcedureGuideView& view) {
    return view.button && view.button->text ? view.button->text->text() : "(no button)";
  }

  engine::Canvas* canvas = nullptr;
  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<ProcedureGuideWindowData> guide;
  std::shared_ptr<ProcedureGuideCardElementData> first, end;
  std::shared_ptr<UI::ResourceUI::ResourceWindowData> readings;
  std::shared_ptr<InputElementProcedureGuideData> input;
};

TEST_F(ProcedureGuideInputTest, TheGuideEndAnswersTheInputWithTheEndCard) {
  // Both passes share one set-up, so the second also shows that a finished guide can be started
  // again.
  for (bool firstRight : {true, false}) {
    SCOPED_TRACE(firstRight);
    input->Press();
    EXPECT_EQ(input->buttonText(), "In Progress");
    EXPECT_EQ(input->buttonColor(), "Highlight 1");
    ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), first);
    Walk(firstRight);
    EXPECT_EQ(ProcedureGuideModel::Get().state().window, nullptr);
    EXPECT_EQ(input->buttonText(), "Start Procedure");
    EXPECT_EQ(input->GetCurrentAnswerAttempt().answer, end->id);
    // The second run expects false after a first that gave true. A restart must therefore forget
    // the earlier statuses, because a card's first answer fixes its status.
    EXPECT_EQ(input->GetCurrentAnswerAttempt().answerStatus, firstRight);
  }
}

// The drawn button: a click starts the guide and shows "In Progress"; the guide's end
// answers the input and the button offers the start again; without a guide it is unusable.
TEST_F(ProcedureGuideInputTest, TheDrawnButtonStartsTheGuideAndShowsItsState) {
  UI::ResourceUI::InputElementProcedureGuideView* view = DrawInput();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->button);
  EXPECT_EQ(Shown(*view), "Start Procedure");
  EXPECT_TRUE(view->button->interactable());
  Click(*view);
  EXPECT_EQ(Shown(*view), "In Progress");
  ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), first);
  // The start draws the guide at once: its top bar, where the learner answers, shows.
  ASSERT_TRUE(ProcedureGuideWindowData::topBar());
  EXPECT_TRUE(ProcedureGuideWindowData::topBar()->sceneObject()->activeInHierarchy());
  EXPECT_TRUE(guide->isDrawn());
  Walk(true);
  // The view is not drawn again here; it follows the input's state by itself.
  EXPECT_EQ(Shown(*view), "Start Procedure");
  EXPECT_EQ(input->GetCurrentAnswerAttempt().answer, end->id);
  EXPECT_EQ(input->GetCurrentAnswerAttempt().answerStatus, true);

  input->DeletePropertyDataOfType(typeid(UI::ResourceUI::ProcedureGuidePropertyData));
  view->SetProcedureGuide();
  EXPECT_FALSE(view->button->interactable());
  Click(*view);
  EXPECT_EQ(ProcedureGuideModel::Get().state().window, nullptr) << "nothing starts";
}

TEST_F(ProcedureGuideInputTest, APressThatCannotRunAGuideLeavesTheButtonAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ProcedureGuideInputTest&)> arrange;
  };
  const std::vector<Case> cases = {
      {"another guide runs",
       [](ProcedureGuideInputTest& t) {
         auto other = std::make_shared<ProcedureGuideWindowData>("Other");
         t.Add(other, nullptr);
         auto card = t.Card(other, "Other question", "");
         // A failed ASSERT inside a lambda leaves the lambda only; the test body would go on.
         ASSERT_TRUE(other->Initialize(card->id, nullptr));
       }},
      {"no answer-key entry", [](ProcedureGuideInputTest& t) { t.loader->answers.clear(); }},
      {"a target not in the guide",
       [](ProcedureGuideInputTest& t) {
         t.loader->answers = {{t.input->id, "missing"}};
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    test.arrange(*this);
    // Taken before the press: the other guide's window in the first case, null in the other two.
    // Comparing with it afterwards shows both that a running guide is left alone and that no new
    // one starts.
    const auto running = ProcedureGuideModel::Get().state().window;
    input->Press();
    EXPECT_EQ(input->buttonText(), "Start Procedure");
    EXPECT_EQ(ProcedureGuideModel::Get().state().window, running);
  }
}

TEST_F(ProcedureGuideInputTest, AssessmentModeSubmitsTheActionAssessmentAndShowsTheReport) {
  // Set after the input was initialized; the press below still follows the new mode.
  resource->level_mode = "assessment";
  input->Press();
  EXPECT_EQ(input->buttonText(), "Submit");
  ASSERT_NE(input->newAttempt, nullptr);
  EXPECT_EQ(input->newAttempt->learning_resource_version_id, "lrv-1");
  EXPECT_EQ(ProcedureGuideModel::Get().state().window, nullptr) << "no guide starts";
  // Fills the open attempt by hand with one right answer, in the JSON form that the next press
  // scores.
  input->newAttempt->answers =
      R"([{"id": "pressure-switch", "answer": "Pressure switch replaced", "answerStatus": true}])";
  input->Press();
  // The input takes over the status alone; no guide was walked, so there is no end card to name as
  // the answer.
  EXPECT_EQ(input->GetCurrentAnswerAttempt().answer, "");
  EXPECT_EQ(input->GetCurrentAnswerAttempt().answerStatus, true);
  bool shown = false;
  for (auto* report : engine::FindObjectsOfType<UI::DialogFeedbackReport>()) {
    shown = shown || (report->isShown() && report->titleText == "PASS");
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(input->buttonText(), "Submit") << "each later press scores again";
}

TEST_F(ProcedureGuideInputTest, WithoutAGuideAddOnTheButtonIsNotUsable) {
  input->DeletePropertyDataOfType(typeid(UI::ResourceUI::ProcedureGuidePropertyData));
  EXPECT_FALSE(input->buttonInteractable());
  // Press is called directly, past the unusable button, and must start nothing by itself.
  input->Press();
  EXPECT_EQ(ProcedureGuideModel::Get().state().window, nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
