#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::InteractionSystem {
struct AnswerAttempt;
}

namespace Quorvanta::UI::ResourceUI {

// The indicator beside a question: the correct and wrong marks and, in challenge mode, the
// submit button that commits the answer. It shows what it is told and remembers whether
// its answer was submitted. Children: "Correct", "Incorrect", "Submit" (with a button),
// each with a canvas group.
class FeedbackElement : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(FeedbackElement)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr float kFadeSeconds = 0.2f;
  // Makes a child "FeedbackElement" with the three parts and this component.
  static FeedbackElement* Create(engine::Transform* parent);

  // With an attempt: its status and submitted flag; with none: no status, not submitted.
  void UpdateFeedback(const InteractionSystem::AnswerAttempt* attempt);
  // A submitted value given is taken; none given counts as submitted in training and
  // assessment mode and without the submit requirement, else keeps the flag.
  void UpdateFeedback(std::optional<bool> status, std::optional<bool> submittedValue);
  // Marks the answer submitted, then runs onSubmit.
  void Submit();
  // Without the requirement the submit button hides and the answer counts as submitted.
  void RequiresSubmit(bool value);
  // Both marks fade out; with the requirement the submit button returns, unsubmitted.
  void Reset();
  engine::Routine DelayedReset(float delay);
  // Hidden while authors edit, shown otherwise.
  void OnAdminEditMode(bool adminEditMode);

  bool submitted() const { return submitted_; }
  bool requiresSubmit() const { return requiresSubmit_; }
  std::optional<bool> answerStatus() const { return answerStatus_; }
  engine::RectTransform* rectTransform() const;

  engine::Ref<engine::CanvasGroup> correct;
  engine::Ref<engine::CanvasGroup> incorrect;
  engine::Ref<engine::CanvasGroup> submitButton;
  std::function<void()> onSubmit;
  // The last fade tween started on each part (0 before any).
  int32_t correctFade = 0;
  int32_t incorrectFade = 0;
  int32_t submitFade = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FadeMark(engine::CanvasGroup* mark, bool in, int32_t& tween);
  void FadeSubmit(bool in, bool interactive);

  std::optional<bool> answerStatus_;
  bool requiresSubmit_ = true;
  bool submitted_ = false;
  bool bound_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
