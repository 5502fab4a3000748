/*
 * Drives a set of small UI behaviours that share no state with one another and are set going by
 * engine callbacks or direct calls. The scroll bar, the highlight and the blocker animate through
 * the tween manager, and each keeps one tween handle, passed to End before the next tween starts.
 * The blinker and the VR background work frame by frame in Update, while a logo block has no clock
 * and is posed by the time its caller passes in. Awake fills the Refs without which the scroll bar
 * and the blocker do nothing.
 */
#include "ui/controls/SmallControls.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/shell/RectTransformExtension.h"

namespace Quorvanta::UI {

// The strings are the registered names of the types, fields and methods. They are separate from
// the C++ identifiers, so renaming a member leaves its registered name as it was.
QV_REGISTER_TYPES(SmallControls) {
  engine::RegisterClass<MaterialScrollBar>("Quorvanta.UI.MaterialScrollBar", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("normalSize", &MaterialScrollBar::normalSize)
      .Field("hoveredSize", &MaterialScrollBar::hoveredSize);
  engine::RegisterClass<HighlightAnimation>("Quorvanta.UI.HighlightAnimation", kSystemModule,
                                            registry)
      .Base<engine::Behaviour>()
      .Method("Toggle", &HighlightAnimation::Toggle);
  engine::RegisterClass<Blocker>("Quorvanta.UI.Blocker", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("onClickHandler", &Blocker::onClickHandler);
  engine::RegisterClass<PressHandler>("Quorvanta.UI.PressHandler", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("OnPress", &PressHandler::OnPress);
  engine::RegisterClass<RightClickUiEvents>("Quorvanta.UI.RightClickUiEvents", kSystemModule,
                                            registry)
      .Base<engine::Behaviour>()
      .Field("OnRightClick", &RightClickUiEvents::OnRightClick);
  engine::RegisterClass<Blinker>("Quorvanta.UI.Blinker", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("rate", &Blinker::rate);
  engine::RegisterClass<LoadingLogoAnimationBlock>("Quorvanta.UI.LoadingLogoAnimationBlock",
                                                   kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("startPos", &LoadingLogoAnimationBlock::startPos)
      .Field("endPos", &LoadingLogoAnimationBlock::endPos)
      .Field("startAlpha", &LoadingLogoAnimationBlock::startAlpha)
      .Field("endAlpha", &LoadingLogoAnimationBlock::endAlpha)
      .Field("delay", &LoadingLogoAnimationBlock::delay);
  engine::RegisterClass<VRUIInteractableBackground>("Quorvanta.UI.VRUIInteractableBackground",
                                                    kSystemModule, registry)
      .Base<engine::Behaviour>();
}

namespace {

// Shared by Blocker's Show and Hide. It returns the new tween's handle, which the caller must
// store and pass back as `previous` next time, or two fades could write the same alpha.
int32_t FadeGroup(engine::CanvasGroup* group, const engine::Object* owner, float to, float seconds,
                  float delay, int32_t previous) {
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(previous, false);
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> spec;
  // The start is a function, not a number, so alpha is read when the tween asks for it rather than
  // here. A group that is gone by then reads as 0.
  spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  spec.to = to;
  spec.duration = seconds;
  spec.delay = delay;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = owner;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  return tweens.Start(std::move(spec));
}

}  // namespace

// --- MaterialScrollBar

void MaterialScrollBar::Awake() {
  // The bar may sit on a child of this object. If none is found both Refs stay empty and Animate
  // returns at once.
  scrollbar = sceneObject()->GetComponentInChildren<engine::Scrollbar>(true);
  if (scrollbar) rectTransform = dynamic_cast<engine::RectTransform*>(scrollbar->transform());
}

// Works out the target from the two flags, so the pointer handlers only set a flag and call this.
// The tween starts at the present thickness, so a reversal halfway continues from there without a
// jump.
void MaterialScrollBar::Animate() {
  engine::RectTransform* rect = rectTransform.get();
  const engine::Scrollbar* bar = scrollbar.get();
  if (rect == nullptr || bar == nullptr) return;
  const bool horizontal = bar->direction() == engine::Scrollbar::Direction::LeftToRight ||
                          bar->direction() == engine::Scrollbar::Direction::RightToLeft;
  const engine::Vector2 size = RectTransformExtension::GetProperSize(rect);
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(tween_, false);
  engine::Ref<engine::RectTransform> target(rect);
  engine::TweenSpec<float> spec;
  // Thickness is measured across the bar: the height of a horizontal one, the width of a vertical
  // one. The update below must write the same axis.
  spec.from = horizontal ? size.y : size.x;
  // Either flag keeps the bar thick. With the default sizes, dragging off the bar clears `hovered`
  // but leaves `dragging` set, so the target stays 15 and becomes 5 only on release.
  spec.to = hovered || dragging ? hoveredSize : normalSize;
  spec.duration = kSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target, horizontal](float value) {
    if (target)
      target->SetSizeWithCurrentAnchors(horizontal ? engine::RectTransform::Axis::Vertical
                                                   : engine::RectTransform::Axis::Horizontal,
                                        value);
  };
  tween_ = tweens.Start(std::move(spec));
}

void MaterialScrollBar::OnPointerEnter(engine::PointerEventData&) {
  hovered = true;
  Animate();
}
void MaterialScrollBar::OnPointerExit(engine::PointerEventData&) {
  hovered = false;
  Animate();
}
void MaterialScrollBar::OnPointerDown(engine::PointerEventData&) {
  dragging = true;
  Animate();
}
void MaterialScrollBar::OnPointerUp(engine::PointerEventData&) {
  dragging = false;
  Animate();
}
void MaterialScrollBar::RemapRefs(const engine::RefRemap& remap) {
  remap(scrollbar);
  remap(rectTransform);
}

// --- HighlightAnimation

void HighlightAnimation::Awake() {
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  // Starts collapsed: x is 0 while y and z stay 1, so growing changes the width alone.
  transform()->localScale(engine::Vector3(0, 1, 1));
}

void HighlightAnimation::Toggle(bool isOn) {
  auto& tweens = engine::TweenManager::Instance();
  // Needed before the off case too, since a tween still growing the bar would widen it again after
  // the collapse.
  tweens.End(tween_, false);
  if (!isOn) {
    transform()->localScale(engine::Vector3(0, 1, 1));
    return;
  }
  engine::Ref<engine::Transform> target(transform());
  engine::TweenSpec<engine::Vector3> spec;
  // Grows from the present scale, so switching on again midway does not restart from zero.
  spec.from = transform()->localScale();
  spec.to = engine::Vector3::one;
  spec.duration = kSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](engine::Vector3 value) {
    if (target) target->localScale(value);
  };
  tween_ = tweens.Start(std::move(spec));
}

void HighlightAnimation::RemapRefs(const engine::RefRemap& remap) {
  remap(rectTransform);
}

// --- Blocker

void Blocker::Awake() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  // Reuses a group already on the object and adds one only if there is none.
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

void Blocker::Show(float delay) {
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  const auto* rootRect =
      root ? dynamic_cast<const engine::RectTransform*>(root->transform()) : nullptr;
  // A root of 1920 by 1080 gives a sizeDelta of 19200 by 10800. Without a root canvas the size is
  // left alone and the veil still fades in.
  if (rect != nullptr && rootRect != nullptr) {
    const engine::Rect area = rootRect->rect();
    rect->sizeDelta(engine::Vector2(area.width * 10.0f, area.height * 10.0f));
  }
  tween_ = FadeGroup(group, this, 1.0f, 0.2f, delay, tween_);
  // Takes effect at once, not after `delay` or the fade, so the veil catches clicks while it is
  // still transparent.
  group->interactable(true);
  group->blocksRaycasts(true);
}

void Blocker::Hide(bool isOn) {
  if (isOn) return;
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  tween_ = FadeGroup(group, this, 0.0f, 0.1f, 0.0f, tween_);
  // Input is released at once, so clicks pass through during the 0.1 s fade out.
  group->interactable(false);
  group->blocksRaycasts(false);
}

void Blocker::OnPointerClick(engine::PointerEventData&) {
  // Listeners run before the veil hides, so a Show called by one of them is undone by the Hide
  // that follows. Hide needs false here because true makes it return early.
  onClickHandler.Invoke();
  Hide(false);
}

void Blocker::RemapRefs(const engine::RefRemap& remap) {
  remap(canvasGroup);
  remap(onClickHandler);
}

// --- RightClickUiEvents

void RightClickUiEvents::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.button == engine::PointerEventData::InputButton::Right) OnRightClick.Invoke();
}

// --- Blinker

void Blinker::Update() {
  // Looks for a sprite on this object only while none is set. If there is none, the search repeats
  // every frame and the timer still runs.
  if (toDisable.get() == nullptr) {
    if (auto* found = GetComponent<engine::SpriteRenderer>()) {
      toDisable = found;
      return;  // the frame that finds it does not count
    }
  }
  timer += engine::Time::deltaTime();
  if (timer >= rate) {
    if (engine::SpriteRenderer* sprite = toDisable.get()) sprite->enabled(!sprite->enabled());
    // Restarts from zero and drops the overshoot, so a flip comes on the first frame at or past
    // `rate`. There is at most one flip per frame, however long the frame was.
    timer = 0.0f;
  }
}

void Blinker::RemapRefs(const engine::RefRemap& remap) {
  remap(toDisable);
}

// --- LoadingLogoAnimationBlock

void LoadingLogoAnimationBlock::OnEnable() {
  // Puts the block back at its start pose each time it is enabled, so a rerun does not show the
  // last pose of the previous one.
  if (engine::Transform* moved = moveTransform.get()) moved->localPosition(startPos);
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha(startAlpha);
}

void LoadingLogoAnimationBlock::Animate(float time) {
  float u = 0.0f;
  // Rescales the time left after `delay` to 0..1. With delay 0.25, time 0.5 gives 0.25 / 0.75,
  // about 0.33, and time 1 gives 1. Before the delay u stays 0. A delay of 1 or more would divide
  // by zero or a negative number, so u jumps to 1 once time reaches it.
  if (time >= delay)
    u = delay < 1.0f ? std::clamp((time - delay) / (1.0f - delay), 0.0f, 1.0f) : 1.0f;
  if (engine::Transform* moved = moveTransform.get())
    moved->localPosition(startPos + (endPos - startPos) * u);
  if (engine::CanvasGroup* group = canvasGroup.get())
    group->alpha(startAlpha + (endAlpha - startAlpha) * u);
}

void LoadingLogoAnimationBlock::SetProgress(float progress) {
  if (engine::CanvasGroup* group = progressColorCanvasGroup.get()) group->alpha(progress);
}

void LoadingLogoAnimationBlock::RemapRefs(const engine::RefRemap& remap) {
  remap(moveTransform);
  remap(canvasGroup);
  remap(progressColorCanvasGroup);
}

// --- VRUIInteractableBackground

void VRUIInteractableBackground::Update() {
  // Outside VR no collider is added. In VR the first update adds one if needed, and later updates
  // refit it as the panel's size changes.
  if (!engine::Application::isVR()) return;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
  if (rect == nullptr) return;
  engine::BoxCollider* collider = GetComponent<engine::BoxCollider>();
  if (collider == nullptr) collider = sceneObject()->AddComponent<engine::BoxCollider>();
  const engine::Vector2 size = RectTransformExtension::GetProperSize(rect);
  collider->size = engine::Vector3(size.x, size.y, 1.0f);
  // The box is centred half of sizeDelta.y above the origin: with a height and sizeDelta.y of 200
  // the centre is at 100 and the box spans 0 to 200.
  collider->center = engine::Vector3(0.0f, rect->sizeDelta().y * 0.5f, 0.0f);
}

}  // namespace Quorvanta::UI
