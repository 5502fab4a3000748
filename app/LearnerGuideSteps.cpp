// {"guide": "<choice text>"}: answers the procedure guide's current card with that
// choice once its answer controls are usable; "Finish" ends at an end card.
#include <memory>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/runtime/Time.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"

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
  return card && card->buttonsEnabled ? card : nullptr;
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
  if (finish) {
    if (text != "Finish") return {false, "an end card only takes \"Finish\""};
    card->Answered(-1);
  } else {
    card->Answered(text);
  }
  const auto status = card->GetCurrentAnswerAttempt().answerStatus;
  context.Frames(kSettleFrames);
  const auto now = UI::ResourceUI::ProcedureGuideModel::Get().currentCard();
  std::string result = status ? (*status ? "right" : "wrong") : "not a choice";
  if (!finish) result += now == card ? ", stays" : ", moved on";
  return {status.has_value(), result};
}

const LearnerSteps::Registrar guide("guide", {false, &Guide, {}});

}  // namespace

}  // namespace Quorvanta::App
