/*
 * Slides a dialog between the centre and a spot under the canvas while a background fades with it.
 * AnimateShow makes the background when needed and keeps it in background_; AnimateHide takes it
 * out of that member and leaves its destruction to the end of the fade. Both first end the tweens
 * started earlier, found by the ids in moveTween_ and fadeTween_.
 */
#include "ui/dialogs/DialogAnimator.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "ui/dialogs/DialogBackground.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogAnimator) {
  engine::RegisterClass<DialogAnimator>("Quorvanta.UI.DialogAnimator", kSystemModule, registry)
      .Field("backgroundAlpha", &DialogAnimator::backgroundAlpha);
}

void DialogAnimator::RegisterDefaultTemplate() {
  // A template registered earlier under this name wins, so a custom background is not replaced.
  if (engine::Resources::HasTemplate(kBackgroundTemplate)) return;
  engine::RegisterUITemplate(kBackgroundTemplate, [](engine::SceneObject& root) {
    auto* image = root.AddComponent<engine::Image>();
    // The image is opaque black; the dimming comes from the group's alpha, which goes from 0 to
    // backgroundAlpha, half dark by default.
    image->color(engine::Color(0, 0, 0, 1));
    auto* group = root.AddComponent<engine::CanvasGroup>();
    group->alpha(0.0f);
  });
}

engine::CanvasGroup* DialogAnimator::backgroundCanvasGroup() const {
  return background_ ? background_->GetComponent<engine::CanvasGroup>() : nullptr;
}

// For a canvas 1080 high and a dialog 400 high the result is -(540 + 200) = -740.
float DialogAnimator::BelowCanvas(const engine::RectTransform* dialog) {
  // The dialog's centre sits half its height plus half the canvas height below the
  // canvas centre: just out of view under the bottom edge.
  float canvasHeight = 0.0f;
  if (const engine::Canvas* canvas = dialog->GetComponentInParent<engine::Canvas>(true)) {
    // A dialog on a nested canvas has to clear the outermost one, so the root's height counts.
    const engine::Canvas* root = canvas->rootCanvas() ? canvas->rootCanvas() : canvas;
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(root->transform()))
      canvasHeight = rect->rect().height;
  }
  // Without a usable canvas height the parent's height stands in; with no parent either, only half
  // the dialog's height is left as the distance.
  if (canvasHeight <= 0.0f) {
    if (const engine::RectTransform* parent = dialog->parentRect())
      canvasHeight = parent->rect().height;
  }
  return -(canvasHeight * 0.5f + dialog->rect().height * 0.5f);
}

engine::SceneObject* DialogAnimator::MakeBackground(engine::RectTransform* dialog) {
  // One background serves the animator until AnimateHide releases it, so showing twice does not
  // stack two dimming layers.
  if (background_) return background_.get();
  RegisterDefaultTemplate();
  engine::SceneObject* original = engine::Resources::LoadTemplate(kBackgroundTemplate);
  if (original == nullptr) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(original, dialog->parent(), false);
  if (copy == nullptr) return nullptr;
  copy->name("Dialog Background");
  // First among its siblings, it lies behind the dialog, which shares the same parent.
  copy->transform()->SetAsFirstSibling();
  if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) {
    // Anchors at opposite corners with zero offsets make it fill the parent at any size.
    rect->anchorMin(engine::Vector2(0, 0));
    rect->anchorMax(engine::Vector2(1, 1));
    rect->pivot(engine::Vector2(0.5f, 0.5f));
    rect->offsetMin(engine::Vector2(0, 0));
    rect->offsetMax(engine::Vector2(0, 0));
  }
  // A custom template may lack the group or the click handler, so both are added if missing.
  // AnimateShow uses the group without a check and relies on this.
  if (copy->GetComponent<engine::CanvasGroup>() == nullptr)
    copy->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
  auto* handler = copy->GetComponent<DialogBackground>();
  if (handler == nullptr) handler = copy->AddComponent<DialogBackground>();
  handler->dialogAnimator(this);
  background_ = copy;
  return copy;
}

// An id of 0 means no tween was started. The ids are not cleared when a tween finishes by itself,
// so End can also receive the id of a finished one.
void DialogAnimator::EndTweens() {
  auto& tweens = engine::TweenManager::Instance();
  if (moveTween_ != 0) tweens.End(moveTween_);
  if (fadeTween_ != 0) tweens.End(fadeTween_);
  moveTween_ = fadeTween_ = 0;
}

void DialogAnimator::AnimateShow(engine::RectTransform* dialog, engine::Delegate<> onComplete) {
  // With no dialog nothing is animated and onComplete does not run.
  if (dialog == nullptr) return;
  EndTweens();
  dialog->localScale(engine::Vector3::one);
  const float below = BelowCanvas(dialog);
  // Moved at once, so the dialog is not seen at its old place before the first tween update.
  dialog->anchoredPosition(engine::Vector2(0, below));
  engine::Ref<engine::RectTransform> moved = dialog;
  engine::TweenSpec<engine::Vector2> move;
  move.from = engine::Vector2(0, below);
  move.to = engine::Vector2(0, 0);
  move.duration = kDuration;
  move.ease = engine::Ease::OutQuint;
  move.owner = this;
  move.onUpdate = [moved](engine::Vector2 value) {
    if (moved) moved->anchoredPosition(value);
  };
  move.onComplete = std::move(onComplete);
  moveTween_ = engine::TweenManager::Instance().Start(std::move(move));

  if (engine::SceneObject* background = MakeBackground(dialog)) {
    engine::Ref<engine::CanvasGroup> group = background->GetComponent<engine::CanvasGroup>();
    group->blocksRaycasts(true);
    engine::TweenSpec<float> fade;
    // Starting from the present alpha lets a background that is already visible go on without a
    // jump.
    fade.fromCurrent = [group] { return group ? group->alpha() : 0.0f; };
    fade.to = backgroundAlpha;
    fade.duration = kDuration;
    fade.ease = engine::Ease::OutQuint;
    fade.owner = this;
    fade.onUpdate = [group](float value) {
      if (group) group->alpha(value);
    };
    fadeTween_ = engine::TweenManager::Instance().Start(std::move(fade));
  }
}

void DialogAnimator::AnimateHide(engine::RectTransform* dialog, engine::Delegate<> onComplete) {
  EndTweens();
  if (background_) {
    engine::Ref<engine::SceneObject> background = background_;
    engine::Ref<engine::CanvasGroup> group = background->GetComponent<engine::CanvasGroup>();
    // Switched off before the fade, so for its half second the fading image no longer takes clicks
    // meant for what lies behind it.
    if (group) group->blocksRaycasts(false);
    engine::TweenSpec<float> fade;
    fade.fromCurrent = [group] { return group ? group->alpha() : 0.0f; };
    fade.to = 0.0f;
    fade.duration = kDuration;
    fade.ease = engine::Ease::Linear;
    fade.onUpdate = [group](float value) {
      if (group) group->alpha(value);
    };
    // The tween callbacks hold Refs to the background and its group, not this, so they do not
    // depend on the animator.
    fade.onComplete = [background] {
      if (background) engine::Object::Destroy(background.get());
    };
    fadeTween_ = engine::TweenManager::Instance().Start(std::move(fade));
    // Released while the fade still runs, so the next AnimateShow builds a new background instead
    // of taking one about to be destroyed.
    background_ = nullptr;
  }
  // The caller still gets its completion call, at once, while the background goes on fading.
  if (dialog == nullptr) {
    onComplete.InvokeIfNotNull();
    return;
  }
  engine::Ref<engine::RectTransform> moved = dialog;
  engine::TweenSpec<engine::Vector2> move;
  // Starts from wherever the dialog is, so hiding during a show turns it back from that point.
  move.from = dialog->anchoredPosition();
  move.to = engine::Vector2(0, BelowCanvas(dialog));
  move.duration = kDuration;
  move.ease = engine::Ease::InCubic;
  move.onUpdate = [moved](engine::Vector2 value) {
    if (moved) moved->anchoredPosition(value);
  };
  move.onComplete = std::move(onComplete);
  moveTween_ = engine::TweenManager::Instance().Start(std::move(move));
}

}  // namespace Quorvanta::UI
