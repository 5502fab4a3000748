#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Routine.h"
#include "guides/procedure/IGuideCard.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::UI::ResourceUI {

class GuideModel;

// The card logic shared by procedure-guide and conversation cards: a question whose child
// cards are its answers, judged against the child on the guide's correct path; the first
// answer fixes the card's status. Kinds say which guide they belong to and how they show
// an answer.
class GuideCardElementData : public InputElementData, public IGuideCard {
 public:
  GuideCardElementData() = default;
  explicit GuideCardElementData(const std::string& text) : InputElementData(text) {}
  explicit GuideCardElementData(const UIData& data) : InputElementData(data) {}
  using InputElementData::Answered;
  using InputElementData::SetStepNumber;

  // The guide whose state this card belongs to.
  virtual GuideModel& guideModel() const = 0;

  // Whether the answer controls may be used.
  bool buttonsEnabled = false;
  // The controls wait for the card's narration (VR only); `buttonsEnabled` follows the
  // last request once it is released.
  bool narrationHold = false;

  // The input's initialisation, then the card registers with its guide.
  void Initialize() override;

  // "question", or a new empty one (not stored) when absent.
  std::shared_ptr<StringPropertyData> question() const;
  void question(const std::string& text);
  // The translated "answer" that leads to this card: trimmed, tabs as three spaces.
  std::string answer() const;
  void answer(const std::string& text);
  // The answers of the children that carry one, in child order.
  std::vector<std::string> childAnswers() const;
  // Sets the answer of child i (when it is a card) to text i, counting every child, not
  // only those with an answer: texts read from the getter of a card with an answerless
  // child land one child off.
  void childAnswers(const std::vector<std::string>& texts);
  // The index among childAnswers of the child on the correct path; -1 for the target,
  // for cards off the path and when that child carries no answer.
  int correctAnswerIndex() const;
  bool isActiveCard() const;
  bool isCorrectPath() const;
  // Read in VR only; false elsewhere.
  bool waitForAudioToComplete() const;
  void waitForAudioToComplete(bool value);
  bool isVertical() const override { return true; }
  using WindowElementData::isVertical;

  // Attempts from the answer key under the card's own id: a card lies in a guide, never
  // in a multi-page container, so no ancestor is looked up.
  void InitializeAnswerAttempts() override;
  // The stored attempt of that id; a missing one is stored first, so a card records its
  // answers without an answer-key entry.
  InteractionSystem::AnswerAttempt& GetAnswerAttempt(const std::string& answerId) override;

  // Starts the card's triggers: tool, teleport, action object and the answer controls.
  void SetAsActiveCard() override;
  void Traverse() override;
  void SetStepNumber(int number) override { SetStepNumber(number, false); }
  virtual void EnableButtons(bool enabled);
  // A choice text: its first equal entry of childAnswers, else -1.
  void Answered(const std::string& answerText);
  // 0 or more: that choice; -1: "Finish" on an end card, or a text that is no choice.
  void Answered(int index);
  // Moves the guide on at the end of the frame, after the answer is recorded.
  void NextCardAnimation();

 protected:
  // The text an end card records for "Finish".
  virtual std::string finishText() const { return "Finish"; }
  // Shows the card's status after an answer (the top bar's mark).
  virtual void ShowStatus(std::optional<bool> status) { (void)status; }
  // Whether the answer also reaches the answer group's dependent elements.
  virtual bool tellsAnswerDependents() const { return false; }
  // Starts the triggers now (or later while loading, as the kind decides), then the
  // narration.
  void Activate();
  // Whether the card's window lets a card without recorded narration speak its question.
  bool windowAllowsTTS() const;

 private:
  // Makes and plays the card's narration (stops it in the admin edit mode). In VR a card
  // marked to wait for its narration keeps its controls disabled until the narration has
  // played or failed.
  void StartNarration();
  void ReleaseNarrationHold();
  static engine::Routine WatchNarration(std::weak_ptr<UIData> card);
  bool wantedEnabled_ = false;
  // Records the answer in the card's attempt and has the guide window send its attempt.
  void Record(const std::string& text, std::optional<bool> status);
};

}  // namespace Quorvanta::UI::ResourceUI
