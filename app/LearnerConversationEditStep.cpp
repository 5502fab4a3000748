// {"conversation_card": "edit", "card": "<card label>"}: in admin edit mode, clicks the edit
// handle of that card in the running conversation's chat, which lists the card's edit menu;
// "answer" steps pick from it. {"conversation_card": "click", "card": label} clicks the
// card's face (in edit mode it draws the card's children). {"conversation_card": "show"}: the
// result names the drawn cards. With "expect", the step fails when its result differs.
#include <string>
#include <utility>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/ui/controls/Button.h"
#include "guides/conversation/ConversationCardItem.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ConversationCardItem;
using UI::ResourceUI::ConversationWindowView;

// Frames in which the chat draws and lays out the cards a click brought in.
constexpr int kLayoutFrames = 30;

ConversationWindowView* RunningView() {
  auto window = std::dynamic_pointer_cast<UI::ResourceUI::ConversationWindowData>(
      UI::ResourceUI::ConversationModel::Get().state().window);
  return window ? dynamic_cast<ConversationWindowView*>(window->resourceElement.get()) : nullptr;
}

std::string Drawn(ConversationWindowView& view) {
  std::string text;
  for (const ConversationCardItem* item : view.editor().views()) {
    if (item == nullptr || item->data == nullptr) continue;
    text += (text.empty() ? "" : ", ") + item->data->label();
  }
  return text.empty() ? "no cards drawn" : text;
}

LearnerOutcome Act(const std::string& action, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  ConversationWindowView* view = LearnerUi::WaitFor(context, [] { return RunningView(); });
  if (view == nullptr) return {false, "no conversation runs"};
  if (action == "show") return {true, Drawn(*view)};
  if (action != "edit" && action != "click")
    return {false, "\"show\", \"click\" or \"edit\" expected"};
  const std::string label = step.value("card", std::string());
  for (ConversationCardItem* item : view->editor().views()) {
    if (item == nullptr || item->data == nullptr || item->data->label() != label) continue;
    const bool edit = action == "edit";
    engine::Button* button = edit ? item->editButton() : item->selectButton();
    if (button == nullptr || !button->sceneObject()->activeInHierarchy())
      return {false, edit ? "the card's edit handle is not shown (admin edit mode?)"
                          : "the card is not shown"};
    LearnerUi::Press(button->sceneObject());
    context.Frames(edit ? LearnerUi::kSettleFrames : kLayoutFrames);
    if (edit) return {true, "menu opened"};
    ConversationWindowView* again = RunningView();
    return again ? LearnerOutcome{true, Drawn(*again)} : LearnerOutcome{false, "the chat went"};
  }
  return {false, "no drawn card labelled " + label};
}

LearnerOutcome ConversationCard(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                                LearnerContext& context) {
  LearnerOutcome outcome =
      Act(argument.is_string() ? argument.get<std::string>() : "", step, context);
  return LearnerUi::Checked(step, std::move(outcome));
}

const LearnerSteps::Registrar conversationCard("conversation_card", {false, &ConversationCard, {}});

}  // namespace

}  // namespace Quorvanta::App
