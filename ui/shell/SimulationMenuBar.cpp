/*
 * Runs the side menu's entrance and backdrop, and answers presses of two small buttons. OnEnable
 * clears the backdrop and slides the entries in; afterwards Toggle, or a direct ShowBackground
 * call, works out whether the backdrop belongs on screen and fades it. Slide and backdrop have
 * separate tween ids, so one can restart without stopping the other.
 */
#include "ui/shell/SimulationMenuBar.h"

#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "platform/OpenURLHelper.h"
#include "ui/dialogs/EndSimulationDialog.h"

namespace Quorvanta {

QV_REGISTER_TYPES(SimulationMenuBar) {
  engine::RegisterClass<SimulationMenuBar>("SimulationMenuBar", kSystemModule, registry)
      .Base<UI::ToggleWidth>();
  engine::RegisterClass<LmsUtilityButton>("LmsUtilityButton", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Method("ReturnToHome", &LmsUtilityButton::ReturnToHome);
  engine::RegisterClass<ExternalURLButton>("ExternalURLButton", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("url", &ExternalURLButton::url);
}

void SimulationMenuBar::OnEnable() {
  if (engine::CanvasGroup* backdrop = background.get()) {
    backdrop->alpha(0.0f);
    backdrop->interactable(false);
    backdrop->blocksRaycasts(false);
  }
  if (engine::CanvasGroup* group = shadows.get()) group->alpha(0.0f);
  backgroundShown_ = false;
  engine::VerticalLayoutGroup* layout = layoutGroup.get();
  if (layout == nullptr) return;
  // Negative padding and spacing pile the entries up above their place, where they wait through
  // the one-second delay.
  layout->padding.top = -60;
  layout->spacing = -60.0f;
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(slideTween_, false);
  engine::Ref<engine::VerticalLayoutGroup> target = layout;
  engine::TweenSpec<float> slide;
  slide.from = -60.0f;
  slide.to = 10.0f;
  slide.duration = 1.0f;
  slide.delay = 1.0f;
  slide.ease = engine::Ease::OutQuint;
  slide.owner = this;
  slide.onUpdate = [target](float value) {
    if (!target) return;
    // Padding takes whole units and the cast drops the fraction: -12.5 gives a padding of -12 but
    // a spacing of -12.5. The layout is marked at each step so that it is rebuilt with the new
    // values.
    target->padding.top = static_cast<int>(value);
    target->spacing = value;
    engine::LayoutRebuilder::MarkLayoutForRebuild(target->rectTransform());
  };
  slideTween_ = tweens.Start(std::move(slide));
}

void SimulationMenuBar::Toggle() {
  UI::ToggleWidth::Toggle();
  // isOn() is read after the base call, so the backdrop follows the state which that call leaves.
  ShowBackground(isOn());
}

void SimulationMenuBar::ShowBackground(bool isOnValue) {
  const bool anyEntryOn = toggleGroup && toggleGroup->AnyTogglesOn();
  const bool shown = anyEntryOn || isOnValue || isHovered;
  // Set before the null test, so backgroundShown() reports the decision even for a bar without a
  // backdrop.
  backgroundShown_ = shown;
  engine::CanvasGroup* backdrop = background.get();
  if (backdrop == nullptr) return;
  backdrop->interactable(shown);
  backdrop->blocksRaycasts(shown);
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(backdropTween_, false);
  engine::Ref<SimulationMenuBar> self = this;
  engine::TweenSpec<float> fade;
  fade.fromCurrent = [self] { return self && self->background ? self->background->alpha() : 0.0f; };
  fade.to = shown ? 1.0f : 0.0f;
  fade.duration = kBackdropSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.owner = this;
  fade.onUpdate = [self](float alpha) {
    if (!self) return;
    if (self->background) self->background->alpha(alpha);
    if (self->shadows) self->shadows->alpha(alpha);
    // One tween drives all the groups, which keeps them in step: at alpha 0.25 these stand at
    // 0.75.
    for (auto& group : self->shadowsToDisable)
      if (group) group->alpha(1.0f - alpha);
  };
  backdropTween_ = tweens.Start(std::move(fade));
}

void SimulationMenuBar::RemapRefs(const engine::RefRemap& remap) {
  UI::ToggleWidth::RemapRefs(remap);
  remap(background);
  remap(shadows);
  remap(layoutGroup);
  remap(toggleGroup);
  // The list's refs are remapped one by one, skipping none; a new Ref member needs its own line in
  // this method.
  for (auto& group : shadowsToDisable)
    remap(group);
}

void LmsUtilityButton::ReturnToHome(bool /*force*/) {
  EndSimulationDialog::ShowReturnToMainUIAlert();
}

void ExternalURLButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  WebPlatform::OpenURLHelper::OpenURL(url);
}

}  // namespace Quorvanta
