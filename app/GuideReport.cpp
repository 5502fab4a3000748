/*
 * Turns the running procedure guide, its window view and the learning resource's attempt into
 * JSON, and prints the guide part of a report as text. Guide() reads the shared guide model, walks
 * the active path card by card and embeds View(). View() takes the footer and card layout from the
 * window view, and in admin edit mode has EditorTree() fill in the tree. That last step draws into
 * the shared window and may switch its edit mode on, so gathering is not a pure read then.
 * WriteText() works from the JSON alone.
 */
#include "app/GuideReport.h"

#include <memory>
#include <string>

#include "core/scenario/ActivityController.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/AdminController.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::GuideCardElementData;

// Keeps three outcomes apart. An absent status becomes null rather than false, and WriteText()
// depends on that to print "unanswered" instead of "wrong".
GuideReport::Json Status(const std::optional<bool>& status) {
  return status ? GuideReport::Json(*status) : GuideReport::Json(nullptr);
}

// The card's action-object goals: the object, the state it must reach ("" when it must
// finish) and whether the goal was met.
GuideReport::Json Goals(const GuideCardElementData& card) {
  GuideReport::Json goals = GuideReport::Json::array();
  const auto property = card.actionObject();
  // A card without action objects gives an empty array, so a reader can loop over the goals
  // without a null test.
  if (!property || !property->actionObjects) return goals;
  for (const auto& goal : *property->actionObjects) {
    if (!goal) continue;
    goals.push_back({{"action", goal->actionID},
                     {"state", goal->expectedStateName.value_or("")},
                     {"met", goal->completed}});
  }
  return goals;
}

}  // namespace

GuideReport::Json GuideReport::Guide() {
  UI::ResourceUI::GuideModel& model = UI::ResourceUI::ProcedureGuideModel::Get();
  UI::ResourceUI::GuideState& state = model.state();
  // No window means that no guide runs; WriteText() prints nothing for this null.
  if (state.window == nullptr) return nullptr;
  Json guide = Json::object();
  guide["window"] = state.window->label();
  // The target is the last entry of the correct path: a path of a, b, c gives c. The empty test
  // has to come first, since back() on an empty container is undefined.
  guide["target"] =
      state.correctAnswerPath.empty() ? Json(nullptr) : Json(state.correctAnswerPath.back());
  guide["correct_path"] = state.correctAnswerPath;
  Json cards = Json::array();
  for (const auto& record : state.activePath) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
    // Records of other kinds on the path are left out, so this list can be shorter than the active
    // path.
    if (card == nullptr) continue;
    const auto question = card->question();
    cards.push_back({{"step", card->stepNumber},
                     {"label", card->label()},
                     {"question", question->data.value_or("")},
                     {"answers", card->childAnswers()},
                     {"status", Status(card->GetCurrentAnswerAttempt().answerStatus)},
                     {"goals", Goals(*card)}});
  }
  guide["cards"] = std::move(cards);
  guide["view"] = View();
  const auto current = model.currentCard();
  guide["current"] = current ? Json(current->id) : Json(nullptr);
  guide["ended"] = state.ended;
  const auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
  guide["top_bar"] = bar ? Json(bar->isVisible() ? "shown" : "hidden") : Json(nullptr);
  guide["score"] = model.Score();
  guide["percent_complete"] = model.PercentComplete();
  return guide;
}

GuideReport::Json GuideReport::View() {
  using UI::ResourceUI::ProcedureGuideWindowView;
  UI::ResourceUI::GuideModel& model = UI::ResourceUI::ProcedureGuideModel::Get();
  const auto footer = ProcedureGuideWindowView::Footer(model);
  Json cards = Json::array();
  for (const auto& card : ProcedureGuideWindowView::Layout(model)) {
    cards.push_back({{"label", card.label},
                     {"state", UI::ResourceUI::ToString(card.state)},
                     {"x", card.x},
                     {"y", card.y},
                     {"width", card.width},
                     {"height", card.height},
                     {"alpha", card.alpha}});
  }
  Json view = {{"open", ProcedureGuideWindowView::Get().isVisible()},
               {"footer",
                {{"correct", footer.correct},
                 {"incorrect", footer.incorrect},
                 {"unanswered", footer.unanswered}}},
               {"cards", std::move(cards)}};
  auto* admin = AdminController::Instance();
  // Having no admin controller counts as not editing. The edit_mode key is written either way,
  // while tree and tree_lines appear only when it is true.
  const bool editMode = admin && admin->adminEditMode();
  view["edit_mode"] = editMode;
  if (editMode) {
    Json tree = Json::array();
    Json lines = Json::array();
    EditorTree(tree, lines);
    view["tree"] = std::move(tree);
    view["tree_lines"] = std::move(lines);
  }
  return view;
}

void GuideReport::EditorTree(Json& tree, Json& lines) {
  using UI::ResourceUI::ProcedureGuideWindowView;
  UI::ResourceUI::GuideModel& model = UI::ResourceUI::ProcedureGuideModel::Get();
  ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  // The author's tree as the editor draws it: the guide's own cards, laid out as a tree.
  window.DrawGuide(model);
  if (!window.editMode()) window.OnAdminEditMode(true);
  window.SetUpWindowDefaultsForTreeView(true);
  // The layout pass has to follow the drawing and the tree defaults, because the loop below reads
  // the places and sizes of the cards.
  window.LayoutPass();
  for (auto* card : window.views()) {
    if (!card->shown) continue;
    tree.push_back({{"label", card->data->label()},
                    {"x", card->x},
                    {"y", card->y},
                    {"branch_width", card->branchMinWidth},
                    {"width", card->minWidth},
                    {"height", card->minHeight}});
    const auto* line = card->parentChildBranch.get();
    // A shown card gives a tree entry, but a line entry only when its branch is shown and has a
    // parent. A root with two children, all shown with their branches, gives three tree entries
    // and two lines.
    if (line == nullptr || !line->shown || line->parent == nullptr) continue;
    lines.push_back({{"from", line->parent->data->label()},
                     {"to", card->data->label()},
                     {"label", line->label},
                     {"x", line->x},
                     {"y", line->y},
                     {"width", line->width},
                     {"height", line->height}});
  }
}

GuideReport::Json GuideReport::Attempt() {
  const auto& resource = ActivityController::currentLearningResource();
  if (resource == nullptr || resource->attempt == nullptr) return nullptr;
  return {{"percent_complete", resource->attempt->percent_complete},
          {"score", resource->attempt->score}};
}

void GuideReport::WriteText(const Json& report, std::ostream& out) {
  const auto guide = report.find("guide");
  if (guide == report.end() || !guide->is_object()) return;
  // A guide with score 0.5 and percent 0.25 that has ended prints "score 0.5, 0.25 complete,
  // ended". The numbers go out as stored, with no scaling or percent sign.
  out << "Guide \"" << guide->value("window", "") << "\": score " << guide->value("score", 0.0)
      << ", " << guide->value("percent_complete", 0.0) << " complete"
      << (guide->value("ended", false) ? ", ended" : "") << "\n";
  for (const Json& card : guide->value("cards", Json::array())) {
    // Kept as JSON because the status may be null; the null test below has to run before
    // get<bool>(), which throws on null.
    const Json status = card.value("status", Json(nullptr));
    out << "  " << card.value("step", 0) << ". " << card.value("question", "") << " ["
        << (status.is_null()     ? "unanswered"
            : status.get<bool>() ? "right"
                                 : "wrong")
        << "]";
    for (const Json& goal : card.value("goals", Json::array())) {
      // An empty state is how Goals() marks a goal without an expected state. A goal on x with an
      // empty state and met false prints "goal x finished: not met".
      const std::string state = goal.value("state", "");
      out << ", goal " << goal.value("action", "") << " "
          << (state.empty() ? std::string("finished") : state) << ": "
          << (goal.value("met", false) ? "met" : "not met");
    }
    out << "\n";
  }
}

}  // namespace Quorvanta::App
