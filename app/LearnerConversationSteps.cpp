// {"conversation": index}: raises the scene's conversation component as a scene event
// would, opening conversation number `index`, and waits for its chat window.
// {"reply": "<reply text>"}: answers the conversation's current card with the reply
// control showing that text ("Finish" at the last card) once its controls are usable;
// with three and more replies it opens the reply dropdown and picks the row of that text.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/EngineEvent.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "guides/procedure/GuideCardElementData.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ConversationModel;
using UI::ResourceUI::ConversationWindowView;

// The longest a step waits, in seconds of the engine's clock.
constexpr double kLongestWait = 10.0;
// Frames after a reply in which the conversation moves on.
constexpr int kSettleFrames = 2;

ConversationWindowView* RunningView() {
  auto window = std::dynamic_pointer_cast<UI::ResourceUI::ConversationWindowData>(
      ConversationModel::Get().state().window);
  return window ? dynamic_cast<ConversationWindowView*>(window->resourceElement.get()) : nullptr;
}

// The running conversation's view once its current card can be answered.
ConversationWindowView* UsableView() {
  ConversationWindowView* view = RunningView();
  auto card = std::dynamic_pointer_cast<UI::ResourceUI::GuideCardElementData>(
      ConversationModel::Get().currentCard());
  return view != nullptr && card != nullptr && card->buttonsEnabled ? view : nullptr;
}

template <class Ready>
bool WaitFor(LearnerContext& context, Ready ready) {
  const double end = engine::Time::timeAsDouble() + kLongestWait;
  for (int frame = 0; !context.stopped() && frame < 100000; ++frame) {
    if (ready()) return true;
    if (engine::Time::timeAsDouble() >= end) break;
    context.Frames(1);
  }
  return ready();
}

LearnerOutcome Conversation(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                            LearnerContext& context) {
  if (!argument.is_number_integer()) return {false, "the step names no conversation index"};
  const auto creators = engine::FindObjectsOfType<UI::ResourceUI::ConversationWindowViewCreator>();
  if (creators.empty()) return {false, "the scene has no conversation component"};
  // The scene's own wiring: an event whose stored call opens the conversation.
  engine::EngineEvent<> sceneEvent;
  engine::StoredCall call;
  call.target = creators.front();
  call.methodName = "CreateConverationWindow";
  call.mode = engine::ListenerMode::Int;
  call.intArgument = argument.get<int>();
  sceneEvent.AddStoredCall(call);
  sceneEvent.Invoke();
  if (!WaitFor(context, [] { return UsableView() != nullptr; })) {
    return {false, "no conversation opened"};
  }
  return {true, RunningView()->data ? RunningView()->data->label() : std::string()};
}

// The reply dropdown of the view's reply area when it is drawn and shown, else null.
UI::ResourceUI::QuorvantaDropdown* ShownDropdown(ConversationWindowView* view) {
  UI::ResourceUI::QuorvantaDropdown* dropdown = view ? view->answerDropdown.get() : nullptr;
  return dropdown != nullptr && dropdown->sceneObject()->activeInHierarchy() ? dropdown : nullptr;
}

// Opens the reply list with a click on the dropdown and clicks the row of `text`.
LearnerOutcome PickFromDropdown(engine::Ref<UI::ResourceUI::QuorvantaDropdown> dropdown,
                                const std::string& text, LearnerContext& context) {
  if (!dropdown->interactable()) return {false, "the reply dropdown is not usable"};
  LearnerUi::Press(dropdown->sceneObject());
  context.Frames(kSettleFrames);
  if (!dropdown) return {false, "the reply dropdown went"};
  for (const auto& row : dropdown->dropdownOptions) {
    if (row && row->option.answerText == text) {
      LearnerUi::Press(row->sceneObject());
      return {true, ""};
    }
  }
  // Nothing picked: the list closes again as a click beside it would.
  if (dropdown->closeButton) dropdown->closeButton->onClick.Invoke();
  return {false, "the reply dropdown offers no such reply"};
}

LearnerOutcome Reply(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no reply"};
  std::string text = argument.get<std::string>();
  if (!WaitFor(context, [] { return UsableView() != nullptr; })) {
    return {false, "no conversation card to answer"};
  }
  auto card = std::dynamic_pointer_cast<UI::ResourceUI::GuideCardElementData>(
      ConversationModel::Get().currentCard());
  if (card->childAnswers().empty()) {
    if (text != "Finish") return {false, "the last card only takes \"Finish\""};
    text = Globalization::GlobalizationController::Instance()->GetTranslation("Finish");
  }
  if (auto* dropdown = ShownDropdown(UsableView())) {
    const LearnerOutcome picked = PickFromDropdown(dropdown, text, context);
    if (!picked.ok) return picked;
  } else if (!UsableView()->Choose(text)) {
    return {false, "the reply area offers no such reply"};
  }
  const auto status = card->GetCurrentAnswerAttempt().answerStatus;
  context.Frames(kSettleFrames);
  std::string result = status ? (*status ? "right" : "wrong") : "not a reply";
  if (!card->childrenIDs.empty()) {
    result += ConversationModel::Get().currentCard() == card ? ", stays" : ", moved on";
  }
  return {status.has_value(), result};
}

const LearnerSteps::Registrar conversation("conversation",
                                           {false, &LearnerUi::CheckedStep<&Conversation>, {}});
const LearnerSteps::Registrar reply("reply", {false, &LearnerUi::CheckedStep<&Reply>, {}});

}  // namespace

}  // namespace Quorvanta::App
