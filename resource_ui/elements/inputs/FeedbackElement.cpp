/*
 * Drives the marks and the submit button beside a question by fading their canvas groups. Bind
 * finds the parts by name and hooks up the listeners; UpdateFeedback then picks what is visible
 * from the status, the submitted flag and the level mode. A press on the button goes through
 * Submit, which sets the flag and hands over to onSubmit, while the marks wait for the next
 * UpdateFeedback. The fades share one tween id per part, so a new fade can end the previous one.
 */
#include "resource_ui/elements/inputs/FeedbackElement.h"

#include <utility>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "interaction/AnswerAttempt.h"
#include "platform/AdminController.h"
#include "resource_ui/elements/inputs/InputLevelMode.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(FeedbackElement) {
  engine::RegisterClass<FeedbackElement>("Quorvanta.UI.ResourceUI.FeedbackElement", kSystemModule,
                                         registry);
}

namespace {

engine::CanvasGroup* GroupOn(engine::Transform* root, const char* name) {
  engine::Transform* node = root->Find(name);
  if (node == nullptr) return nullptr;
  auto* group = node->sceneObject()->GetComponent<engine::CanvasGroup>();
  return group ? group : node->sceneObject()->AddComponent<engine::CanvasGroup>();
}

// Starts from the current alpha, so a fade that interrupts another continues without a jump. The
// callback holds a Ref and checks it, because the group may be gone before the tween ends.
// Unscaled time keeps the fade independent of the time scale.
int32_t StartFade(engine::CanvasGroup* group, float to, const engine::Object* owner) {
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> fade;
  fade.from = group->alpha();
  fade.to = to;
  fade.duration = FeedbackElement::kFadeSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.unscaledTime = true;
  fade.owner = owner;
  fade.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  return engine::TweenManager::Instance().Start(std::move(fade));
}

}  // namespace

FeedbackElement* FeedbackElement::Create(engine::Transform* parent) {
  using namespace engine::UIFactory;
  engine::SceneObject* root = CreateUIObject("FeedbackElement", parent);
  for (const char* mark : {"Correct", "Incorrect"}) {
    engine::SceneObject* part = CreateUIObject(mark, root->transform());
    part->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
    CreateText(part->transform(), "Icon", mark[0] == 'C' ? "\xE2\x9C\x93" : "\xE2\x9C\x97");
  }
  engine::Button* submit = CreateButton(root->transform(), "Submit", "Submit");
  submit->sceneObject()->AddComponent<engine::CanvasGroup>();
  // The component goes on last: Bind looks the children up only once, so they must already exist
  // by then.
  return root->AddComponent<FeedbackElement>();
}

void FeedbackElement::RemapRefs(const engine::RefRemap& remap) {
  engine::UIBehaviour::RemapRefs(remap);
  remap(correct);
  remap(incorrect);
  remap(submitButton);
}

engine::RectTransform* FeedbackElement::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

void FeedbackElement::Awake() {
  Bind();
}

// Called from Awake and also from the public methods, which may run before it. The flag keeps the
// listeners from being added twice. A child that is not found leaves its Ref empty, and the code
// using the parts checks for that.
void FeedbackElement::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Transform* root = transform();
  correct = GroupOn(root, "Correct");
  incorrect = GroupOn(root, "Incorrect");
  submitButton = GroupOn(root, "Submit");
  engine::Ref<FeedbackElement> self(this);
  if (submitButton) {
    if (auto* button = submitButton->sceneObject()->GetComponent<engine::Button>()) {
      button->onClick.AddListener(this, [self] {
        if (self) self->Submit();
      });
    }
  }
  AdminController::Instance()->onAdminEditMode.AddListener(this, [self](bool mode) {
    if (self) self->OnAdminEditMode(mode);
  });
}

void FeedbackElement::Start() {
  // Applies the mode already in force; the listener added in Bind runs only when the event fires.
  OnAdminEditMode(AdminEditMode());
}

void FeedbackElement::OnAdminEditMode(bool adminEditMode) {
  // This switches off the whole object, so the way back depends on the listener registered with
  // AdminController.
  sceneObject()->SetActive(!adminEditMode);
}

void FeedbackElement::UpdateFeedback(const InteractionSystem::AnswerAttempt* attempt) {
  if (attempt)
    UpdateFeedback(attempt->answerStatus, attempt->submitted);
  else
    UpdateFeedback(std::nullopt, false);
}

void FeedbackElement::UpdateFeedback(std::optional<bool> status,
                                     std::optional<bool> submittedValue) {
  Bind();
  answerStatus_ = status;
  const WebPlatform::LevelMode mode = CurrentLevelMode();
  // An explicit value beats the mode: a given false stays false even in training.
  if (submittedValue) {
    submitted_ = *submittedValue;
  } else if (mode == WebPlatform::LevelMode::training ||
             mode == WebPlatform::LevelMode::assessment || !requiresSubmit_) {
    submitted_ = true;
  }
  // A mark needs both a status and a submission. In challenge mode with the requirement, status
  // true and no submission yet shows no mark and offers the button; once submitted, the same
  // status fades in "Correct" and takes the button away.
  if (status && submitted_) {
    FadeMark(correct.get(), *status, correctFade);
    FadeMark(incorrect.get(), !*status, incorrectFade);
    FadeSubmit(false, false);
    return;
  }
  FadeMark(correct.get(), false, correctFade);
  FadeMark(incorrect.get(), false, incorrectFade);
  const bool offer = mode == WebPlatform::LevelMode::challenge && requiresSubmit_;
  FadeSubmit(offer, offer);
}

void FeedbackElement::Submit() {
  // Set before the action runs, so a handler that asks submitted() or calls UpdateFeedback without
  // a submitted value already finds it true.
  submitted_ = true;
  if (onSubmit) {
    // A copy: the handler may replace the action.
    const auto action = onSubmit;
    action();
  }
}

void FeedbackElement::RequiresSubmit(bool value) {
  Bind();
  requiresSubmit_ = value;
  // Turning the requirement on only stores it; the button and the submitted flag stay as they are
  // until the next update or reset.
  if (value) return;
  if (submitButton) {
    submitButton->alpha(0.0f);
    submitButton->interactable(false);
    submitButton->blocksRaycasts(false);
  }
  submitted_ = true;
}

void FeedbackElement::Reset() {
  Bind();
  FadeMark(correct.get(), false, correctFade);
  FadeMark(incorrect.get(), false, incorrectFade);
  if (requiresSubmit_) {
    FadeSubmit(true, true);
    submitted_ = false;
  }
}

engine::Routine FeedbackElement::DelayedReset(float delay) {
  co_await engine::Wait::Seconds(delay);
  Reset();
}

void FeedbackElement::FadeMark(engine::CanvasGroup* mark, bool in, int32_t& tween) {
  if (mark == nullptr) return;
  // A mark already (nearly) where it goes starts no fade.
  if (in && mark->alpha() >= 0.9f) return;
  if (!in && mark->alpha() <= 0.1f) return;
  // The earlier fade is ended first so that two tweens do not write the same alpha. A mark caught
  // at 0.5 then moves on from 0.5.
  engine::TweenManager::Instance().End(tween, false);
  tween = StartFade(mark, in ? 1.0f : 0.0f, this);
}

void FeedbackElement::FadeSubmit(bool in, bool interactive) {
  if (!submitButton) return;
  engine::TweenManager::Instance().End(submitFade, false);
  submitFade = StartFade(submitButton.get(), in ? 1.0f : 0.0f, this);
  // Input switches at once while the alpha still takes kFadeSeconds, so a button fading out can no
  // longer be pressed.
  submitButton->interactable(interactive);
  submitButton->blocksRaycasts(interactive);
}

}  // namespace Quorvanta::UI::ResourceUI
