#include "guides/procedure/ProcedureGuideWindowView.h"

#include <algorithm>

#include "engine/runtime/PerWorld.h"
#include "engine/ui/text/Text.h"
#include "guides/ProcedureGuideWindowData.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using Card = std::shared_ptr<GuideCardElementData>;

std::string FinishText() {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation("Finish") : std::string("Finish");
}

// The label's wrapped height inside the card's content (5 units in from each side).
float TextHeight(const std::string& text) {
  engine::Text measure;
  measure.fontSize(ProcedureGuideWindowView::kFontSize);
  return measure.GetPreferredValues(text, ProcedureGuideWindowView::kCardWidth - 10.0f).y;
}

Card FindCard(const GuideState& state, const std::string& id) {
  for (const auto& record : state.cards) {
    if (record && record->id == id) return std::dynamic_pointer_cast<GuideCardElementData>(record);
  }
  return nullptr;
}

}  // namespace

const char* ToString(GuideCardViewState state) {
  switch (state) {
    case GuideCardViewState::Current:
      return "current";
    case GuideCardViewState::Answered:
      return "answered";
    case GuideCardViewState::Pending:
      break;
  }
  return "pending";
}

ProcedureGuideWindowView& ProcedureGuideWindowView::Get() {
  static engine::PerWorld<ProcedureGuideWindowView> view;
  return view.Get();
}

void ProcedureGuideWindowView::Open() {
  visible_ = true;
  if (auto& bar = ProcedureGuideWindowData::topBar()) bar->WindowTransition(false, false);
}

void ProcedureGuideWindowView::Close() {
  if (!visible_) return;
  visible_ = false;
  if (auto& bar = ProcedureGuideWindowData::topBar()) {
    // The hidden bar stopped its wait for the controls: it shows the current card afresh.
    bar->WindowTransition(true, false);
    bar->UpdateCurrentCard();
  }
}

GuideCardControls ProcedureGuideWindowView::Controls(const GuideCardElementData& card) {
  std::vector<std::string> choices = card.childAnswers();
  if (choices.empty()) return {false, {FinishText()}};
  const bool dropdown = choices.size() >= 3;
  return {dropdown, std::move(choices)};
}

std::vector<GuideCardViewLayout> ProcedureGuideWindowView::Layout(GuideModel& model) {
  GuideState& state = model.state();
  const auto current = model.currentCard();
  // The learner's drawn cards: the walked ones, then the correct path's others.
  std::vector<Card> drawn;
  auto add = [&drawn](const Card& card) {
    if (card && std::find(drawn.begin(), drawn.end(), card) == drawn.end()) drawn.push_back(card);
  };
  for (const auto& record : state.activePath)
    add(std::dynamic_pointer_cast<GuideCardElementData>(record));
  for (const auto& id : state.correctAnswerPath)
    add(FindCard(state, id));

  std::vector<GuideCardViewLayout> column;
  float top = -kSpacing;
  for (const Card& card : drawn) {
    GuideCardViewLayout entry;
    entry.card = card;
    entry.width = kCardWidth;
    entry.y = top;
    if (card == current) {
      entry.state = GuideCardViewState::Current;
      entry.label = card->question()->data.value_or("");
      // Question on top, the 40-unit answer strip along the bottom.
      entry.height = TextHeight(entry.label) + 10.0f + 55.0f;
      entry.alpha = 1.0f;
    } else if (card->GetCurrentAnswerAttempt().answerStatus.has_value()) {
      entry.state = GuideCardViewState::Answered;
      entry.label = card->label();
      entry.height = TextHeight(entry.label) + 20.0f;
      entry.alpha = 0.6f;
    } else {
      // Not reached yet: hidden, so it takes no room in the column.
      entry.label = card->label();
      column.push_back(std::move(entry));
      continue;
    }
    top -= entry.height + kSpacing;
    column.push_back(std::move(entry));
  }
  return column;
}

GuideFooter ProcedureGuideWindowView::Footer(GuideModel& model) {
  GuideFooter footer;
  for (const auto& record : model.state().cards) {
    auto card = std::dynamic_pointer_cast<GuideCardElementData>(record);
    if (card == nullptr) continue;
    const auto status = card->GetCurrentAnswerAttempt().answerStatus;
    if (!status) continue;
    ++(*status ? footer.correct : footer.incorrect);
  }
  footer.unanswered =
      static_cast<int>(model.state().correctAnswerPath.size()) - footer.correct - footer.incorrect;
  return footer;
}

bool ProcedureGuideWindowView::Choose(GuideModel& model, const std::string& text) {
  if (!visible_) return false;
  auto card = std::dynamic_pointer_cast<GuideCardElementData>(model.currentCard());
  if (card == nullptr || !card->buttonsEnabled) return false;
  const GuideCardControls controls = Controls(*card);
  const auto it = std::find(controls.texts.begin(), controls.texts.end(), text);
  if (it == controls.texts.end()) return false;
  if (card->childAnswers().empty()) {
    card->Answered(-1);
  } else if (controls.dropdown) {
    // A dropdown option answers with its text.
    card->Answered(text);
  } else {
    card->Answered(static_cast<int>(it - controls.texts.begin()));
  }
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
