/*
 * Defers each animator parameter change to a routine that waits for asset bundles to finish
 * loading, then applies it.
 */
#include "interaction/AnimatorHelper.h"

#include "engine/core/RefRemap.h"
#include "platform/assets/AssetBundleReference.h"

namespace Quorvanta::InteractionSystem {

engine::Animator* AnimatorHelper::animatorComponent() {
  // An empty reference is looked up again on each call, so an animator added later is still found.
  if (!_animatorComponent) _animatorComponent = GetComponent<engine::Animator>();
  return _animatorComponent.get();
}

void AnimatorHelper::SetBoolTrue(std::string name) {
  StartRoutine(ApplyWhenLoaded(std::move(name), 1));
}

void AnimatorHelper::SetBoolFalse(std::string name) {
  StartRoutine(ApplyWhenLoaded(std::move(name), 0));
}

void AnimatorHelper::SetTrigger(std::string name) {
  StartRoutine(ApplyWhenLoaded(std::move(name), 2));
}

// `name` is taken by value because the routine can outlive the call that started it.
engine::Routine AnimatorHelper::ApplyWhenLoaded(std::string name, int kind) {
  auto loaded = engine::Wait::Until(
      [] { return WebPlatform::AssetBundleReference::AssetBundlesAreFinishedLoading(); });
  co_await loaded;
  // Looked up only after the wait; an object without an animator drops the request silently.
  engine::Animator* animator = animatorComponent();
  if (animator == nullptr) co_return;
  if (kind == 2) {
    animator->SetTrigger(name);
  } else {
    animator->SetBool(name, kind == 1);
  }
}

void AnimatorHelper::RemapRefs(const engine::RefRemap& remap) {
  remap(_animatorComponent);
}

void OnlyActiveOnState::RemapRefs(const engine::RefRemap& remap) {
  remap(linkToState);
  remap(sprite);
}

}  // namespace Quorvanta::InteractionSystem
