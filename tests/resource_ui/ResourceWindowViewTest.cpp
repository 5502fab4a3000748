// Resource windows: scoring, opening with the loading screen, layout and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using InteractionSystem::AnswerAttempt;
using UI::ResourceUI::ResourceWindowData;
using UI::ResourceUI::ResourceWindowView;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;

// A scored question of some points with its answers.
class Question : public UIData, public UI::ResourceUI::IAssessable {
 public:
  Question(float weight, std::vector<AnswerAttempt> answers)
      : weight_(weight), answers_(std::move(answers)) {}
  // The points are the question's weight in the score, whether or not it has an answer.
  float points() const override { return weight_; }
  std::vector<AnswerAttempt> AnswerAttempts() const override { return answers_; }

 private:
  float weight_;
  std::vector<AnswerAttempt> answers_;
};

// An element of a fixed minimum height.
class Element : public UIData {
 public:
  explicit Element(float height = 20.0f) : height_(height) {}
  using UIData::Draw;
  // Stores the view in resourceElement before drawing it, and passes the view a shared pointer to
  // this record. The record must therefore be owned by a shared_ptr, as Add() makes it. The
  // minimum height goes on last, so the layout test can add up known numbers.
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Element", contentParent.get());
    auto* view = object->AddComponent<UIView>();
    resourceElement = view;
    view->Draw(weak_from_this().lock());
    view->minHeight(height_);
  }

 private:
  float height_;
};

// Leaves the submitted flag at its default; the footer test sets it per attempt, while the scoring
// test goes by the status alone.
AnswerAttempt Answered(std::optional<bool> status) {
  return {"q", "a", status};
}

class ResourceWindowViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each frame advances the clock by a sixtieth of a second whatever the real time, so results
    // do not depend on the machine's speed.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    window = std::make_shared<ResourceWindowData>("Manual");
    // The window is a record of the loader like its children, so it has to be listed there before
    // a test draws or scores it.
    loader->sceneData.push_back(window);
    // SubmitScore() answers with a dialog, which the scoring test looks up among the scene's
    // alerts.
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
  }
  void TearDown() override {
    // Edit mode belongs to a shared controller and the height test leaves it on, so it is switched
    // off here for the tests that follow.
    AdminController::Instance()->adminEditMode(false);
    EngineTest::TearDown();
  }
  // The window refers to its children by id, so a new record goes both into the loader's list and,
  // as an id, into the window's. ClearChildAssessables() follows every change to childrenIDs in
  // these tests, so that a score does not rest on questions gathered earlier.
  template <class T, class... A>
  std::shared_ptr<T> Add(A&&... args) {
    auto record = std::make_shared<T>(std::forward<A>(args)...);
    loader->sceneData.push_back(record);
    window->childrenIDs.push_back(record->id);
    window->ClearChildAssessables();
    return record;
  }
  // Draws the window record under the canvas and hands back the view this made. Children are added
  // before the call, and the window is still closed afterwards.
  ResourceWindowView* Drawn() {
    window->Draw(canvas->transform(), true);
    return window->windowView();
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ResourceWindowData> window;
};

TEST_F(ResourceWindowViewTest, TheWindowScoresTheQuestionsInsideIt) {
  constexpr const char* kEnd = "Do you want to End Simulation?";
  constexpr const char* kDone = "Congratulations!";
  struct Case {
    const char* name;
    std::vector<std::pair<float, std::vector<AnswerAttempt>>> questions;
    float score;
    float complete;
    const char* alert;
  };
  // The score is the points of right answers over all points, and completion is the answered share
  // of the answers. In the first case 1 of 1 + 2 + 1 points gives 0.25, and two of three answers
  // have a status, which gives 2/3. In the last, a right answer worth nothing scores 0 but still
  // completes the window.
  const std::vector<Case> cases = {
      {"right, wrong, unanswered",
       {{1.0f, {Answered(true)}}, {2.0f, {Answered(false)}}, {1.0f, {Answered(std::nullopt)}}},
       0.25f,
       2.0f / 3.0f,
       kEnd},
      {"all answered", {{1.0f, {Answered(true)}}, {3.0f, {Answered(false)}}}, 0.25f, 1.0f, kDone},
      {"no questions", {}, 0.0f, 0.0f, kEnd},
      {"questions without answers", {{1.0f, {}}, {2.0f, {}}}, 0.0f, 0.0f, kEnd},
      {"answers worth no points", {{0.0f, {Answered(true)}}}, 0.0f, 1.0f, kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the ids are cleared; the questions of earlier cases stay in the loader's list. The
    // expected scores hold only if the window goes by its own ids.
    window->childrenIDs.clear();
    window->ClearChildAssessables();
    for (const auto& [points, answers] : c.questions)
      Add<Question>(points, answers);
    EXPECT_FLOAT_EQ(window->Score(), c.score);
    EXPECT_FLOAT_EQ(window->PercentComplete(), c.complete);
    // Cases with no points in total would divide zero by zero; the score has to come out as a
    // number there.
    EXPECT_FALSE(std::isnan(window->Score()));
    window->SubmitScore();
    UI::DialogAlert* shown = nullptr;
    // Alerts of earlier cases may still exist in the scene, so the one on show is picked. Hiding
    // it at the end of the pass keeps it from being found again in the next.
    for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
      if (alert->isShown()) shown = alert;
    }
    ASSERT_NE(shown, nullptr);
    // The title follows completion and not the score: the case with everything answered scores
    // 0.25 and is still congratulated.
    EXPECT_EQ(shown->titleText, c.alert);
    shown->Hide();
  }
  // The window holds a question but no pages, and the count is then -1 rather than 0.
  EXPECT_EQ(window->PageCount(), -1);
}

TEST_F(ResourceWindowViewTest, OpeningCoversTheContentWhileItsElementsDraw) {
  // Enough elements that drawing them takes several frames; the checks below need at least two
  // readings of the progress bar.
  for (int i = 0; i < 40; ++i)
    Add<Element>();
  ResourceWindowView* view = Drawn();
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.0f) << "a drawn window starts closed";
  view->ToggleWindow(true);
  EXPECT_TRUE(view->isVisible());
  // The cover is fully opaque right after the toggle, before a frame has run, so half-drawn
  // content does not show.
  EXPECT_FLOAT_EQ(view->loadingScreen->alpha(), 1.0f);
  std::vector<float> fills;
  // The limit of 20 frames makes a cover that does not go away fail the test instead of looping
  // forever.
  for (int frame = 0; frame < 20 && view->loadingScreen->alpha() > 0.0f; ++frame) {
    engine::Player::Run(1);
    // Progress is read only while the cover is still up, which is why the last reading stays below
    // 1.
    if (view->loadingScreen->alpha() > 0.0f)
      fills.push_back(view->loadingScreenProgress->fillAmount());
  }
  EXPECT_FLOAT_EQ(view->loadingScreen->alpha(), 0.0f);
  // -1 means that no drawing is under way; a plain 0 would not tell it from a window with nothing
  // to draw.
  EXPECT_EQ(view->childrenDrawingTotal, -1);
  ASSERT_GE(fills.size(), 2u) << "drawn over several frames";
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_GT(fills.back(), fills.front());
  EXPECT_LT(fills.back(), 1.0f);
  EXPECT_EQ(view->children().size(), 40u);
}

TEST_F(ResourceWindowViewTest, TheHeightAddsTheElementsTheEditBarAndTheFooter) {
  Add<Element>(100.0f);
  Add<Element>(50.0f);
  ResourceWindowView* view = Drawn();
  view->ToggleWindow(true);
  // The elements draw in frames after the opening, so they need these frames before their heights
  // can be summed.
  engine::Player::Run(2);
  AdminController::Instance()->adminEditMode(true);
  view->ShowAssessmentFooter(true);
  view->CalculateLayoutInputVertical();
  // Each element counts with 2 units of spacing, so 100 and 50 become 102 and 52. With the fixed
  // parts the sum is 60 + 102 + 52 + 32 + 40 = 286, the height expected again in VR below.
  EXPECT_FLOAT_EQ(view->minHeight(), 60.0f + 102.0f + 52.0f + 32.0f + 40.0f);
  view->SetLayoutHorizontal();
  view->SetLayoutVertical();
  const auto children = view->children();
  ASSERT_EQ(children.size(), 2u);
  // The second element starts below the first one's 100 units and its spacing of 2; y runs
  // downwards as negative values.
  EXPECT_FLOAT_EQ(children[1]->rectTransform()->anchoredPosition().y, -102.0f);

  // In VR the window takes that height itself; flat, its docking region sizes it.
  const float flatHeight = view->rectTransform()->rect().height;
  // If the flat height happened to be 286 already, the VR check below would pass without the
  // window having sized itself.
  EXPECT_NE(flatHeight, 286.0f);
  engine::Application::isVR(true);
  view->SetLayoutVertical();
  // The VR flag is global, so it goes back before the check; a failure there cannot leave it on.
  engine::Application::isVR(false);
  EXPECT_FLOAT_EQ(view->rectTransform()->rect().height, 286.0f);
}

// Only submitted answers count as right or wrong; an answer without a status is
// unanswered, submitted or not; an unsubmitted answer with a status counts nowhere.
TEST_F(ResourceWindowViewTest, TheFooterCountsSubmittedAnswers) {
  ResourceWindowView* view = Drawn();
  auto attempt = [](std::optional<bool> status, bool submitted) {
    AnswerAttempt made = Answered(status);
    made.submitted = submitted;
    return made;
  };
  struct Case {
    const char* name;
    std::vector<AnswerAttempt> attempts;
    bool assessment;
    bool shown;
    // Left empty for cases that hide the footer, since the loop moves on before comparing it.
    const char* counts;  // correct/incorrect/unanswered
  };
  // The first case has four attempts but counts that add up to three, because the right answer
  // that was not submitted is left out. The last case would count 1/0/0, but assessment mode hides
  // the footer whatever the answers.
  const std::vector<Case> cases = {
      {"one of each",
       {attempt(true, true), attempt(false, true), attempt(true, false),
        attempt(std::nullopt, false)},
       false,
       true,
       "1/1/1"},
      {"unanswered though submitted", {attempt(std::nullopt, true)}, false, true, "0/0/1"},
      {"no attempts", {}, false, false, ""},
      {"assessment mode", {attempt(true, true)}, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.assessment) {
      auto resource = std::make_shared<WebPlatform::LearningResource>();
      resource->level_mode = "assessment";
      ActivityController::currentLearningResource() = resource;
    }
    view->UpdateAssessmentFooter(&c.attempts);
    // Cleared straight after the update, so that assessment mode does not reach the next case.
    ActivityController::currentLearningResource() = nullptr;
    EXPECT_FLOAT_EQ(view->footerCanvasGroup->alpha(), c.shown ? 1.0f : 0.0f);
    EXPECT_EQ(view->footerCanvasGroup->interactable(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(view->correctCount->text() + "/" + view->incorrectCount->text() + "/" +
                  view->unansweredCount->text(),
              c.counts);
  }
  // A null list is accepted and hides the footer, as an empty list does.
  view->UpdateAssessmentFooter(nullptr);
  EXPECT_FLOAT_EQ(view->footerCanvasGroup->alpha(), 0.0f);
}

TEST_F(ResourceWindowViewTest, TheCloseButtonClosesAWindowWithoutABarButton) {
  ResourceWindowView* view = Drawn();
  std::vector<bool> heard;
  // Collecting the values shows the order and the number of reports: one for opening and one for
  // closing, with no repeats.
  view->onUIViewGroupVisibilityChanged() = [&heard](bool on) { heard.push_back(on); };
  view->ToggleWindow(true);
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 1.0f);
  // Invokes the click handlers directly, so neither pointer input nor a frame is needed, and the
  // window has to be closed as soon as they return.
  view->closeButton->onClick.Invoke();
  EXPECT_FALSE(view->isVisible());
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.0f);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(view->title->text(), "Manual");
  EXPECT_FLOAT_EQ(view->footerCanvasGroup->alpha(), 0.0f) << "a plain window shows no footer";
}

TEST_F(ResourceWindowViewTest, TheWindowsEditHandleIsWiderAndSetInFromTheLeftEdge) {
  ResourceWindowView* view = Drawn();
  ASSERT_TRUE(view->editorDropdown);
  // The handle points back at the view it edits.
  EXPECT_EQ(view->editorDropdown->resourceElement.get(), view);
  auto* rect = dynamic_cast<engine::RectTransform*>(view->editorDropdown->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->offsetMin().x, 5.0f);
  EXPECT_FLOAT_EQ(rect->offsetMax().x, 40.0f);
  // Zero offsets keep the handle's lower and upper edges on its anchors, so its height follows
  // them.
  EXPECT_FLOAT_EQ(rect->offsetMin().y, 0.0f);
  EXPECT_FLOAT_EQ(rect->offsetMax().y, 0.0f);
}

}  // namespace
}  // namespace Quorvanta::Tests
