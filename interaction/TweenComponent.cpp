/*
 * Plays one float tween per scene object through ObjectTween and turns each driven value into a
 * position, rotation, scale or alpha. Awake caches what the transition needs, the play methods set
 * the direction, TweenPlay builds the arguments and Apply writes the result on every update. For
 * most transitions the float is a fraction from 0 to 1 along v3From + change_; for alpha it is the
 * alpha itself. Reverse play swaps the two ends of the float and leaves the vectors in place.
 */
#include "interaction/TweenComponent.h"

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "interaction/ObjectTween.h"

namespace Quorvanta {

namespace {

using InteractionSystem::ObjectTween;
using InteractionSystem::ValueTweenArgs;

// Checks the range before the cast, so a stored number outside the enum becomes an empty optional
// instead of an invalid enum value.
std::optional<engine::EaseType> EaseOfNumber(int32_t number) {
  if (number < 0 || number > static_cast<int32_t>(engine::EaseType::punch)) return std::nullopt;
  return static_cast<engine::EaseType>(number);
}

engine::LoopType LoopOfNumber(int32_t number) {
  if (number < 0 || number > static_cast<int32_t>(engine::LoopType::pingPong))
    return engine::LoopType::none;
  return static_cast<engine::LoopType>(number);
}

// Reads the whole colour and writes it back, so red, green and blue survive; a null graphic is
// skipped because an object may carry only some of the supported components.
template <class G>
void SetAlpha(G* graphic, float alpha) {
  if (graphic == nullptr) return;
  engine::Color c = graphic->color();
  c.a = alpha;
  graphic->color(c);
}

}  // namespace

// Copies the authored settings only. Direction, value range and cached components start from their
// defaults, and the copy's own Awake fills them from its own object.
TweenComponent::TweenComponent(const TweenComponent& other)
    : Behaviour(other),
      transitionType(other.transitionType),
      v3From(other.v3From),
      v3To(other.v3To),
      autoPlay(other.autoPlay),
      waitTime(other.waitTime),
      tweenTime(other.tweenTime),
      loopType(other.loopType),
      easeType(other.easeType),
      ignoreTimescale(other.ignoreTimescale),
      tweenGroup(other.tweenGroup),
      direction(other.direction),
      callWhenFinished(other.callWhenFinished),
      eventReceiver(other.eventReceiver),
      onStart(other.onStart),
      onComplete(other.onComplete) {}

void TweenComponent::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(eventReceiver);
}

void TweenComponent::Awake() {
  // Runs once, so switching transitionType to alpha later would leave these references empty and
  // the range at 0 to 1.
  if (transitionType == TweenTransitionType::alpha) {
    spriteRenderer_ = GetComponent<engine::SpriteRenderer>();
    image_ = GetComponent<engine::Image>();
    rawImage_ = GetComponent<engine::RawImage>();
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    text_ = GetComponent<engine::Text>();
    startValue_ = v3From.x;
    endValue_ = v3To.x;
  }
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  // Has to stay last: TweenPlay reads rect_ and the start and end values set above.
  if (autoPlay) TweenPlay();
}

void TweenComponent::Play(bool forward) {
  forward_ = forward;
  TweenPlay();
}

void TweenComponent::PlayForward() {
  Play(true);
}
void TweenComponent::PlayForward(engine::BaseEventData&) {
  Play(true);
}
void TweenComponent::PlayReverse() {
  Play(false);
}
void TweenComponent::PlayReverse(engine::BaseEventData&) {
  Play(false);
}

// The flip comes after the play, so a fresh component goes forward on the first call and in
// reverse on the second.
void TweenComponent::PlayToggle() {
  TweenPlay();
  forward_ = !forward_;
}
void TweenComponent::PlayToggle(engine::BaseEventData&) {
  PlayToggle();
}

void TweenComponent::TweenPlay() {
  ValueTweenArgs<float> args;
  args.from = forward_ ? startValue_ : endValue_;
  args.to = forward_ ? endValue_ : startValue_;
  args.time = tweenTime;
  args.delay = waitTime;
  args.looptype = LoopOfNumber(loopType);
  args.easetype = EaseOfNumber(easeType);
  args.ignoretimescale = ignoreTimescale;
  // The callbacks hold this reference and test it on each call, because the tween may outlive the
  // component.
  engine::Ref<TweenComponent> self(this);
  args.onstart = engine::Delegate<>([self] {
    if (self) self->onStart.Invoke();
  });
  args.onupdate = engine::Delegate<float>([self](float v) {
    if (self) self->Apply(v);
  });
  args.oncomplete = engine::Delegate<>([self] {
    if (self) self->onComplete.Invoke();
  });
  if (eventReceiver && !callWhenFinished.empty()) {
    args.oncompleteMethod = callWhenFinished;
    args.oncompletetarget = eventReceiver;
    args.oncompleteparams = engine::Ref<engine::Object>(this);
  }

  // The offset is relative to where the object stands. From x = 100 with an offset of 30, forward
  // goes 100 to 130. Reverse from 130 sets v3From to 130 - 30 = 100 and runs the fraction from 1
  // to 0, so it begins at 130 without a jump and ends at 100.
  if (transitionType == TweenTransitionType::translatePosition) {
    change_ = v3To;
    if (rect_) {
      const engine::Vector2 at = rect_->anchoredPosition();
      v3From = engine::Vector3(at.x, at.y, 0.0f);
    } else {
      v3From = transform()->localPosition();
    }
    if (!forward_) v3From = v3From - v3To;
  } else {
    change_ = v3To - v3From;
  }

  // A tween still carried (paused by StopTween, or not yet done) is resumed as it was.
  if (ObjectTween::Has(sceneObject())) {
    ObjectTween::SetRunning(sceneObject(), true);
    return;
  }
  ObjectTween::ValueTo(sceneObject(), std::move(args));
}

void TweenComponent::Apply(float v) {
  const engine::Vector3 value = v3From + change_ * v;
  switch (transitionType) {
    case TweenTransitionType::position:
    case TweenTransitionType::translatePosition:
      if (rect_) {
        rect_->anchoredPosition(engine::Vector2(value.x, value.y));
      } else {
        transform()->localPosition(value);
      }
      break;
    case TweenTransitionType::rotation:
      // The angles are interpolated before the conversion, so going from 0 to 360 makes a full
      // turn, with 180 at the halfway point.
      transform()->localRotation(engine::Quaternion::Euler(value));
      break;
    case TweenTransitionType::scale:
      transform()->localScale(value);
      break;
    case TweenTransitionType::alpha:
      // Alpha uses v directly and ignores the vector value; each component found in Awake gets the
      // same alpha.
      if (spriteRenderer_) spriteRenderer_->color.a = v;
      SetAlpha(image_.get(), v);
      SetAlpha(rawImage_.get(), v);
      SetAlpha(text_.get(), v);
      if (canvasGroup_) canvasGroup_->alpha(v);
      break;
    case TweenTransitionType::translatePositionRT:
      break;
  }
}

void TweenComponent::StopTween() {
  if (ObjectTween::IsRunning(sceneObject())) ObjectTween::SetRunning(sceneObject(), false);
}

void TweenComponent::ResetPos() {
  transform()->localPosition(v3From);
}

void TweenComponent::ToggleSetPosition(bool from) {
  transform()->localPosition(from ? v3From : v3To);
}

}  // namespace Quorvanta
