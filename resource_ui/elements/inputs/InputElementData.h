#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/elements/WindowElementData.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

struct AnswerKey;
class InputElementView;

// The record of every question input: its answers are keyed under an answer id (the
// element id plus the page suffix of its answer group), kept as one attempt per keyed
// id, judged by the kind's view and reported to the owning resource window.
class InputElementData : public WindowElementData, public IAssessable, public IAnswerHolder {
 public:
  InputElementData() = default;
  explicit InputElementData(const std::string& text) : WindowElementData(text) {}
  explicit InputElementData(const UIData& data) : WindowElementData(data) {}
  using UIData::Draw;

  // The bound view when it is an input view, else null.
  InputElementView* inputView() const;
  // The element id followed by the answer group's page suffix (bare without a view).
  std::string currentAnswerId() const;
  // The key's answer under the current answer id; empty without an entry.
  std::string correctAnswer() const;
  // Empty or none removes the entry of the current answer id; a bound view then shows the
  // new key in edit mode.
  void correctAnswer(const std::optional<std::string>& answer);
  bool hideLabel() const;
  void hideLabel(bool value);
  // The "points" entry, 1 when absent.
  float points() const override;
  void points(float value);
  // Removes the "points" entry.
  void ClearPoints();

  // The window element's initialisation, then the attempts.
  void Initialize() override;
  // Rebuilds the attempts from the answer key (unchanged without a loader).
  virtual void InitializeAnswerAttempts();
  // Builds the attempts unless they were built: a record drawn without the tree's
  // initialisation still starts from the key.
  void EnsureAnswerAttempts();
  // The stored attempt with that id, or a fresh one that is not stored.
  virtual InteractionSystem::AnswerAttempt& GetAnswerAttempt(const std::string& answerId);
  InteractionSystem::AnswerAttempt& GetCurrentAnswerAttempt() {
    return GetAnswerAttempt(currentAnswerId());
  }
  void UpdateCurrentAnswerAttempt(const std::string& answer, std::optional<bool> status,
                                  bool submitted);
  // The single entry of an answer: the event of the element id, the answer group, the
  // attempt, the feedback, and the owning window's attempt.
  virtual void Answered(const std::string& answer, std::optional<bool> status);
  // One entry per stored attempt: correct and submitted.
  std::vector<bool> Result() const;
  std::optional<bool> CurrentResult();
  std::vector<InteractionSystem::AnswerAttempt> AnswerAttempts() const override {
    return answerAttempts;
  }
  // The answer of the current answer id's stored attempt; none when it is not keyed.
  std::optional<std::string> CurrentAnswer() const override;
  // The owning multi-page container switched pages.
  virtual void ChangePage();
  void SetStepNumber(int stepNumber, bool recursively);

  // The answer key's entry for the id, or null (also without a loader).
  static const AnswerKey* KeyEntry(const std::string& answerId);

  int stepNumber = -1;
  std::vector<InteractionSystem::AnswerAttempt> answerAttempts;

 protected:
  // Whether a multi-page container lies among the ancestors.
  bool InsideMultiPageContainer() const;

  using AddView = InputElementView* (*)(engine::SceneObject& made);
  // The kinds' drawing, once per record: the attempts built and the kind's templates
  // registered, then a copy of `templateName` under the content parent with the view
  // `addView` adds, bound to the record and told the current edit mode.
  void DrawInputView(const char* templateName, void (*registerTemplates)(), AddView addView);
  template <class View>
  void DrawInputView(const char* templateName, void (*registerTemplates)()) {
    DrawInputView(templateName, registerTemplates, [](auto& made) -> InputElementView* {
      return made.template AddComponent<View>();
    });
  }

 private:
  InteractionSystem::AnswerAttempt scratch_;
  bool attemptsBuilt_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
