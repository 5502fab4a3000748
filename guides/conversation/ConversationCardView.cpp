#include "guides/conversation/ConversationCardView.h"

#include <algorithm>

#include "engine/ui/text/Text.h"
#include "guides/procedure/GuideCardElementData.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

std::string FinishText() {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation("Finish") : std::string("Finish");
}

}  // namespace

std::pair<float, float> ConversationCardView::TextSize(const std::string& text, float width) {
  if (text.empty()) return {0.0f, 0.0f};
  engine::Text measure;
  measure.fontSize(kFontSize);
  const auto unwrapped = measure.GetPreferredValues(text);
  const auto wrapped = measure.GetPreferredValues(text, width);
  return {std::min(unwrapped.x, width), wrapped.y};
}

ConversationReplyControls ConversationCardView::Controls(const GuideCardElementData& card) {
  ConversationReplyControls controls;
  controls.texts = card.childAnswers();
  if (controls.texts.empty()) {
    controls.texts = {FinishText()};
    controls.widths = {kContentWidth};
    controls.firstColour = "Highlight 1";
    return controls;
  }
  if (controls.texts.size() >= 3) {
    controls.dropdown = true;
    return controls;
  }
  const float half = (kContentWidth - kButtonGap) / 2.0f;
  controls.widths = controls.texts.size() == 1 ? std::vector<float>{kContentWidth}
                                               : std::vector<float>{half, half};
  return controls;
}

ConversationCardLayout ConversationCardView::Layout(
    const std::shared_ptr<GuideCardElementData>& card, GuideCardViewState state, float top) {
  ConversationCardLayout entry;
  entry.card = card;
  entry.state = state;
  entry.width = kCardWidth;
  entry.y = top;
  if (card == nullptr) return entry;
  entry.question = card->question()->data.value_or("");
  if (state == GuideCardViewState::Pending) return entry;
  entry.alpha = 1.0f;
  // The reply bubble shows the chosen reply once the card is answered and has replies.
  if (state == GuideCardViewState::Answered && !card->childAnswers().empty()) {
    entry.reply = card->GetCurrentAnswerAttempt().answer;
    entry.replyShown = true;
  }
  const auto [labelWidth, labelTextHeight] = TextSize(entry.question, kContentWidth);
  const auto [answerWidth, answerTextHeight] = TextSize(entry.reply, kContentWidth);
  entry.labelHeight = labelTextHeight + 10.0f;
  entry.labelWidth = std::min(labelWidth + 20.0f, kContentWidth);
  entry.answerHeight = answerTextHeight;
  entry.answerWidth = std::min(answerWidth + 20.0f, kContentWidth);
  entry.height = entry.labelHeight + 15.0f + entry.answerHeight;
  return entry;
}

}  // namespace Quorvanta::UI::ResourceUI
