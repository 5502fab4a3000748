/*
 * Animates a rotation, an anchored position or a left edge between two values as a toggle changes.
 * The three behaviours share one tween helper, and each passes it its own handle, its present
 * value and its target. Only the rotation subscribes to a toggle by itself; the other two move
 * when their Toggle is called.
 */
#include "ui/controls/ToggleTransitions.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ToggleTransitions) {
  engine::RegisterClass<ToggleRotation>("Quorvanta.UI.ToggleRotation", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("toggle", &ToggleRotation::toggle)
      .Field("toggleImage", &ToggleRotation::toggleImage)
      .Field("offRotation", &ToggleRotation::offRotation)
      .Field("onRotation", &ToggleRotation::onRotation);
  engine::RegisterClass<ToggleAnchor>("Quorvanta.UI.ToggleAnchor", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("startAnchor", &ToggleAnchor::startAnchor)
      .Field("endAnchor", &ToggleAnchor::endAnchor);
  engine::RegisterClass<ToggleLeft>("Quorvanta.UI.ToggleLeft", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("startLeft", &ToggleLeft::startLeft)
      .Field("endLeft", &ToggleLeft::endLeft);
}

namespace {

// Tweens a value from `from` to `to` over the transition time, ease-out-quint, after
// ending the previous tween of the slot.
template <class T>
void Run(int32_t& slot, const engine::Object* owner, T from, T to, engine::Delegate<T> apply) {
  auto& tweens = engine::TweenManager::Instance();
  // Ends the running tween first, so quick toggling does not leave two tweens writing the same
  // property. Callers pass the present value as `from`, so the motion continues from where it
  // stopped.
  tweens.End(slot, false);
  engine::TweenSpec<T> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = kToggleTransitionSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = owner;
  spec.onUpdate = std::move(apply);
  slot = tweens.Start(std::move(spec));
}

engine::RectTransform* OwnRect(engine::Ref<engine::RectTransform>& field,
                               const engine::Behaviour& self) {
  // Looked up on first use and kept in the field, so a rectangle already assigned there wins. The
  // result is null if the transform is not a RectTransform.
  if (!field) field = dynamic_cast<engine::RectTransform*>(self.transform());
  return field.get();
}

}  // namespace

void ToggleRotation::Start() {
  if (engine::Toggle* t = toggle.get()) {
    t->onValueChanged.AddListener(this, [this](bool isOn) { Toggle(isOn); });
    // Subscribing does not report the present state, so it is applied here, with the same animated
    // turn as a later change.
    Toggle(t->isOn());
  }
}

void ToggleRotation::Toggle(bool isOn) {
  engine::Transform* image = toggleImage.get();
  if (image == nullptr) return;
  engine::Ref<engine::Transform> target(image);
  float from = image->localEulerAngles().z;
  const float to = isOn ? offRotation.z : onRotation.z;
  // Takes the angle as read to lie in 0..360 and moves the upper half below zero. From 350 to 0
  // becomes -10 to 0, a turn of 10 degrees instead of 350. A target above 180 leaves `from`
  // unchanged.
  if (from > 180.0f && to <= 180.0f) from -= 360.0f;
  Run<float>(tween_, this, from, to, [target](float z) {
    if (target) target->localRotation(engine::Quaternion::Euler(0, 0, z));
  });
}

void ToggleRotation::RemapRefs(const engine::RefRemap& remap) {
  remap(toggle);
  remap(toggleImage);
}

void ToggleAnchor::Toggle(bool isOn) {
  engine::RectTransform* rect = OwnRect(rectTransform, *this);
  if (rect == nullptr) return;
  engine::Ref<engine::RectTransform> target(rect);
  Run<engine::Vector2>(tween_, this, rect->anchoredPosition(), isOn ? startAnchor : endAnchor,
                       [target](engine::Vector2 value) {
                         if (target) target->anchoredPosition(value);
                       });
}

void ToggleAnchor::RemapRefs(const engine::RefRemap& remap) {
  remap(rectTransform);
}

void ToggleLeft::Toggle(bool isOn) {
  engine::RectTransform* rect = OwnRect(rectTransform, *this);
  if (rect == nullptr) return;
  engine::Ref<engine::RectTransform> target(rect);
  Run<float>(tween_, this, rect->offsetMin().x, isOn ? startLeft : endLeft, [target](float x) {
    // Reads y afresh on each update, so a change to the bottom edge during the tween is kept.
    if (target) target->offsetMin(engine::Vector2(x, target->offsetMin().y));
  });
}

void ToggleLeft::RemapRefs(const engine::RefRemap& remap) {
  remap(rectTransform);
}

}  // namespace Quorvanta::UI
