/*
 * Animates the minimum width of a layout element from two flags, one for pinned open and one for
 * hovered. Every input handler changes a flag and ends in the Toggle without arguments, which
 * picks the width and raises the state event. That method is virtual, so an override sees all of
 * these changes.
 */
#include "ui/controls/ToggleWidth.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ToggleWidth) {
  engine::RegisterClass<ToggleWidth>("Quorvanta.UI.ToggleWidth", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("minWidth", &ToggleWidth::minWidth)
      .Field("maxWidth", &ToggleWidth::maxWidth)
      .Field("_isOn", &ToggleWidth::_isOn);
}

void ToggleWidth::Awake() {
  engine::LayoutElement* element = GetComponent<engine::LayoutElement>();
  if (element == nullptr) element = sceneObject()->AddComponent<engine::LayoutElement>();
  layoutElement = element;
}

void ToggleWidth::Toggle() {
  engine::LayoutElement* element = layoutElement.get();
  if (element != nullptr) {
    auto& tweens = engine::TweenManager::Instance();
    tweens.End(tween_, false);
    engine::Ref<engine::LayoutElement> target(element);
    engine::TweenSpec<float> spec;
    spec.from = element->minWidth();
    // Either flag is enough to widen. With the defaults, a pinned panel stays at 240 when the
    // pointer leaves, and an unpinned one goes to 60.
    spec.to = _isOn || isHovered ? maxWidth : minWidth;
    spec.duration = kSeconds;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = this;
    // Layout runs only when asked: the panel's parent lays the new width out.
    spec.onUpdate = [target](float value) {
      if (!target) return;
      target->minWidth(value);
      engine::LayoutRebuilder::MarkLayoutForRebuild(
          dynamic_cast<engine::RectTransform*>(target->transform()));
    };
    tween_ = tweens.Start(std::move(spec));
  }
  // Raised on every call, hover changes and a missing layout element included, so listeners can
  // get the same value twice. It carries the pinned flag, not the hover.
  onStateChange.Invoke(_isOn);
}

void ToggleWidth::Toggle(bool isOnValue) {
  _isOn = isOnValue;
  Toggle();
}

void ToggleWidth::Flip() {
  const bool wasOn = _isOn;
  _isOn = !_isOn;
  // Without this, a press that unpins the panel would leave it wide while the pointer is still
  // over it.
  if (wasOn) isHovered = false;
  Toggle();
}

void ToggleWidth::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  Flip();
}

void ToggleWidth::OnSelect(engine::BaseEventData& /*eventData*/) {
  Flip();
}

void ToggleWidth::HoverTimer() {
  isHovered = true;
  Toggle();
}

engine::Routine ToggleWidth::HoverAfterDelay() {
  co_await engine::Wait::Seconds(kHoverDelay);
  HoverTimer();
}

void ToggleWidth::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
  if (_isOn) {
    isHovered = true;
    Toggle();
  } else {
    // Stops a wait still pending under this name, so the 2 s count from the latest entry.
    StopRoutine("HoverTimer");
    StartRoutine(HoverAfterDelay(), "HoverTimer");
  }
}

void ToggleWidth::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  // Must come first, or a pending wait would widen the panel after the pointer has left.
  StopRoutine("HoverTimer");
  isHovered = false;
  Toggle();
}

void ToggleWidth::RemapRefs(const engine::RefRemap& remap) {
  remap(layoutElement);
}

}  // namespace Quorvanta::UI
