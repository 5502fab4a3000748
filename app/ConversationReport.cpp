/*
 * Reports one conversation as JSON and prints it as text. Conversation pairs each creator with the
 * chat window lying under its canvas and stops at the first pair, since the creator holds the
 * canvas alpha and the finished flag while the window holds the cards and the score. WriteText
 * expects that result under the report's "conversation" key.
 */
#include "app/ConversationReport.h"

#include <memory>
#include <string>

#include "engine/scene/Find.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowView.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideWindowView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ConversationWindowView;
using UI::ResourceUI::ConversationWindowViewCreator;

// The chat window on the creator's canvas, if one was drawn there.
ConversationWindowView* ViewOn(const ConversationWindowViewCreator& creator) {
  // The link is found through the transform hierarchy. A creator without a canvas matches no
  // window, and of several windows on one canvas the first found is taken.
  for (ConversationWindowView* view : engine::FindObjectsOfType<ConversationWindowView>()) {
    if (creator.worldSpaceCanvas &&
        view->transform()->IsChildOf(creator.worldSpaceCanvas->transform()))
      return view;
  }
  return nullptr;
}

}  // namespace

ConversationReport::Json ConversationReport::Conversation() {
  for (ConversationWindowViewCreator* creator :
       engine::FindObjectsOfType<ConversationWindowViewCreator>()) {
    ConversationWindowView* view = ViewOn(*creator);
    // A creator whose window is not drawn does not end the search; a later one may have it.
    if (view == nullptr) continue;
    Json cards = Json::array();
    for (const auto& card : view->Layout()) {
      // Pending cards are dropped before their answer is read, so the list holds just the cards
      // that have left that state.
      if (card.state == UI::ResourceUI::GuideCardViewState::Pending) continue;
      const auto status = card.card->GetCurrentAnswerAttempt().answerStatus;
      // Reply and status are null, not empty or false, while there is nothing to tell. This keeps
      // an unanswered card apart from a wrong one, and a hidden reply apart from an empty one.
      cards.push_back({{"question", card.question},
                       {"reply", card.replyShown ? Json(card.reply) : Json(nullptr)},
                       {"state", UI::ResourceUI::ToString(card.state)},
                       {"status", status ? Json(*status) : Json(nullptr)},
                       {"y", card.y},
                       {"height", card.height}});
    }
    // Without a canvas group nothing fades the canvas, so the alpha is given as 1.
    const engine::CanvasGroup* group = creator->canvasGroup();
    return {{"window", view->data ? view->data->label() : std::string()},
            {"cards", std::move(cards)},
            {"score", view->score},
            {"percent_complete", view->percentComplete},
            {"canvas_alpha", group ? group->alpha() : 1.0f},
            {"finished", creator->finished}};
  }
  return nullptr;
}

void ConversationReport::WriteText(const Json& report, std::ostream& out) {
  const auto conversation = report.find("conversation");
  // A null conversation is not an object and prints nothing, not even the heading.
  if (conversation == report.end() || !conversation->is_object()) return;
  out << "Conversation \"" << conversation->value("window", "") << "\": score "
      << conversation->value("score", 0.0) << ", " << conversation->value("percent_complete", 0.0)
      << " complete" << (conversation->value("finished", false) ? ", finished" : "")
      << ", canvas alpha " << conversation->value("canvas_alpha", 0.0) << "\n";
  for (const Json& card : conversation->value("cards", Json::array())) {
    // The status has three values: null prints "unanswered", true "right" and false "wrong". The
    // null test must come first, because get<bool> throws on null.
    const Json status = card.value("status", Json(nullptr));
    const Json reply = card.value("reply", Json(nullptr));
    out << "  " << card.value("question", "") << " -> "
        << (reply.is_string() ? reply.get<std::string>() : std::string("-")) << " ["
        << (status.is_null()     ? "unanswered"
            : status.get<bool>() ? "right"
                                 : "wrong")
        << "]\n";
  }
}

}  // namespace Quorvanta::App
