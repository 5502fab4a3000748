// {"guide": "<choice text>"}: answers the procedure guide's current card with that
// choice once its answer controls are usable; "Finish" ends at an end card. The result
// ("right, moved on", "wrong, stays") is checked by "expect" and "contains", as the
// "guide_window" step's is.
// {"guide_input": "<label>"}: clicks a shown procedure-guide input's start button; with
// "expect", the step fails when its result differs.
#include <memory>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/runtime/Time.h"
#include "guides/InputElementProcedureGuideView.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::GuideCardElementData;

// The longest the step waits for a usable card, in seconds of the engine's clock.
constexpr double kLongestWait = 10.0;
// Frames after an answer in which the guide moves on.
constexpr int kSettleFrames = 2;

std::shared_ptr<GuideCardElementData> UsableCard() {
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(
      UI::ResourceUI::ProcedureGuideModel::Get().currentCard());
  if (card == nullptr || !card->buttonsEnabled) return nullptr;
  // With the guide window open the step answers through its card view.
  if (UI::ResourceUI::ProcedureGuideWindowView::Get().isVisible()) return card;
  // With a top bar the step answers through its controls once they are usable.
  auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
  return !bar || bar->buttonsLoaded ? card : nullptr;
}

LearnerOutcome Guide(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no answer"};
  const std::string text = argument.get<std::string>();
  const double end = engine::Time::timeAsDouble() + kLongestWait;
  std::shared_ptr<GuideCardElementData> card;
  for (int frame = 0; !context.stopped() && frame < 100000; ++frame) {
    if ((card = UsableCard()) != nullptr || engine::Time::timeAsDouble() >= end) break;
    context.Frames(1);
  }
  if (card == nullptr) return {false, "no guide card to answer"};
  const bool finish = card->childrenIDs.empty();
  auto& view = UI::ResourceUI::ProcedureGuideWindowView::Get();
  const bool throughWindow = view.isVisible();
  if (throughWindow) {
    if (finish && text != "Finish") return {false, "an end card only takes \"Finish\""};
    const std::string shown =
        finish ? Globalization::GlobalizationController::Instance()->GetTranslation("Finish")
               : text;
    if (!view.Choose(UI::ResourceUI::ProcedureGuideModel::Get(), shown)) {
      return {false, "the guide window's card offers no such answer"};
    }
  } else if (finish) {
    if (text != "Finish") return {false, "an end card only takes \"Finish\""};
    auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
    if (!bar ||
        !bar->Choose(Globalization::GlobalizationController::Instance()->GetTranslation("Finish")))
      card->Answered(-1);
  } else if (auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
             !bar || !bar->Choose(text)) {
    card->Answered(text);
  }
  const auto status = card->GetCurrentAnswerAttempt().answerStatus;
  context.Frames(kSettleFrames);
  const auto now = UI::ResourceUI::ProcedureGuideModel::Get().currentCard();
  std::string result = status ? (*status ? "right" : "wrong") : "not a choice";
  if (!finish) result += now == card ? ", stays" : ", moved on";
  return {status.has_value(), result};
}

// {"guide_window": "open" | "close"}: the top bar's toggle opens the guide window, the
// window's close button closes it (and shows the top bar again).
LearnerOutcome GuideWindow(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                           LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  if (action != "open" && action != "close") return {false, "\"open\" or \"close\" expected"};
  if (UI::ResourceUI::ProcedureGuideWindowData::window() == nullptr) {
    return {false, "no procedure guide runs"};
  }
  auto& view = UI::ResourceUI::ProcedureGuideWindowView::Get();
  if (action == "open") {
    view.Open();
  } else {
    view.Close();
  }
  context.Frames(1);
  return {true, view.isVisible() ? "open" : "closed"};
}

// The button's text, then the input's answer so far: "; answered <end card id> right" (or
// "wrong"), nothing while it has none.
std::string InputState(const UI::ResourceUI::InputElementProcedureGuideView& view) {
  std::string state = view.button && view.button->text ? view.button->text->text() : "";
  auto* input = dynamic_cast<UI::ResourceUI::InputElementData*>(view.data.get());
  if (input == nullptr) return state;
  const auto& attempt = input->GetCurrentAnswerAttempt();
  if (attempt.answerStatus) {
    state += "; answered " + attempt.answer + (*attempt.answerStatus ? " right" : " wrong");
  }
  return state;
}

// {"guide_input": "<label>"}: a pointer click on the start button of that procedure-guide
// input, drawn in an open window. The result is the button's text afterwards and the
// answer the input holds.
LearnerOutcome GuideInput(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                          LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no input"};
  const std::string label = argument.get<std::string>();
  using UI::ResourceUI::InputElementProcedureGuideView;
  const auto shown = [&label] {
    return LearnerUi::LabelledView<InputElementProcedureGuideView>(
        label, [](InputElementProcedureGuideView* each) {
          return each->button && each->button->sceneObject()->activeInHierarchy();
        });
  };
  InputElementProcedureGuideView* view = LearnerUi::WaitFor(context, shown);
  if (view == nullptr) return {false, "no shown procedure-guide input with this label"};
  if (!view->button->interactable()) return {false, "the button is not usable"};
  const engine::Ref<InputElementProcedureGuideView> held(view);
  LearnerUi::Press(view->button->sceneObject());
  context.Frames(kSettleFrames);
  if (!held || !held->button) return {false, "the input went away"};
  return LearnerUi::Checked(step, InputState(*held));
}

const LearnerSteps::Registrar guide("guide", {false, &LearnerUi::CheckedStep<&Guide>, {}});
const LearnerSteps::Registrar guideWindow("guide_window",
                                          {false, &LearnerUi::CheckedStep<&GuideWindow>, {}});
const LearnerSteps::Registrar guideInput("guide_input", {false, &GuideInput, {}});

}  // namespace

}  // namespace Quorvanta::App
