/*
 * Drives alpha, colour, position, rotation and scale tweens on a scene object through ObjectTween.
 * Each Animate picks its goal from _isActivated: the authored target while it is false, the way
 * back while it is true. Apart from the alpha tween, the way back ends at recorded_, so
 * SetDefaults has to run before the object is first moved or tinted. Rotation hands its goal to
 * RotateTo; the others start from the present value and write each step through an onupdate
 * callback.
 */
#include "interaction/TweenerKinds.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta {

namespace {

using InteractionSystem::ObjectTween;
using InteractionSystem::ObjectTweenArgs;
using InteractionSystem::ValueTweenArgs;

// Builds the arguments of a value tween from the common ones; the caller still has to set
// onupdate, which is what applies the value.
template <class T>
ValueTweenArgs<T> ValueArgs(const ObjectTweenArgs& base, const T& from, const T& to) {
  ValueTweenArgs<T> args;
  // Assigning through the base reference fills only the inherited part, so from and to have to be
  // set separately.
  static_cast<ObjectTweenArgs&>(args) = base;
  args.from = from;
  args.to = to;
  return args;
}

}  // namespace

// ---- Alpha ----

void TweenerAlpha::Animate() {
  engine::Ref<engine::CanvasGroup> group(GetComponent<engine::CanvasGroup>());
  if (!group) {
    engine::Log::Warning("The alpha tweener on " + sceneObject()->name() + " has no canvas group",
                         this);
    return;
  }
  // The way back is the complement: a fadeTo of 0.25 returns to |0.25 - 1| = 0.75, and a fadeTo of
  // 0 returns to 1.
  const float to = !_isActivated ? fadeTo : std::fabs(fadeTo - 1.0f);
  auto args = ValueArgs(BaseArgs(false), group->alpha(), to);
  // The group is captured as a Ref and tested on each step, because it may be gone before the
  // tween ends.
  args.onupdate = engine::Delegate<float>([group](float v) {
    if (group) group->alpha(v);
  });
  ObjectTween::ValueTo(sceneObject(), std::move(args));
}

// ---- Colour ----

engine::Color TweenerColor::current() const {
  // The component has to match type: an Image tweener on an object with only a text does not try
  // the text. It falls through to recorded_, so SetDefaults then leaves the recorded colour as it
  // was.
  if (type == ComponentType::Image) {
    if (const auto* image = GetComponent<engine::Image>()) return image->color();
  } else if (const auto* text = GetComponent<engine::Text>()) {
    return text->color();
  }
  return recorded_;
}

void TweenerColor::SetDefaults() {
  recorded_ = current();
}

void TweenerColor::Animate() {
  engine::Ref<engine::Graphic> graphic;
  if (type == ComponentType::Image) {
    graphic = GetComponent<engine::Image>();
  } else {
    graphic = GetComponent<engine::Text>();
  }
  if (!graphic) {
    engine::Log::Warning("The colour tweener on " + sceneObject()->name() + " has nothing to tint",
                         this);
    return;
  }
  // Starting from the present colour lets a tween that is reversed halfway carry on without a
  // jump.
  auto args = ValueArgs(BaseArgs(false), graphic->color(), !_isActivated ? colorTo : recorded_);
  args.onupdate = engine::Delegate<engine::Color>([graphic](engine::Color c) {
    if (graphic) graphic->color(c);
  });
  ObjectTween::ValueTo(sceneObject(), std::move(args));
}

// ---- Position ----

engine::Vector3 TweenerPosition::current() const {
  // UI space applies only if the transform is a RectTransform; otherwise UseLocal decides as
  // usual.
  if (UseUISpace) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(transform())) {
      const engine::Vector2 at = rect->anchoredPosition();
      return engine::Vector3(at.x, at.y, 0.0f);
    }
  }
  return UseLocal ? transform()->localPosition() : transform()->position();
}

// Has to choose its space by the same tests as current(), or a tween would start from a value of
// one space and write it into another.
void TweenerPosition::Write(const engine::Vector3& value) {
  if (UseUISpace) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
      rect->anchoredPosition(engine::Vector2(value.x, value.y));
      return;
    }
  }
  if (UseLocal) {
    transform()->localPosition(value);
  } else {
    transform()->position(value);
  }
}

void TweenerPosition::SetDefaults() {
  recorded_ = current();
}

void TweenerPosition::Animate() {
  auto args = ValueArgs(BaseArgs(true), current(), !_isActivated ? MoveTo : recorded_);
  // The callback holds a Ref instead of a bare this, so steps that come after the tweener is
  // destroyed do nothing.
  engine::Ref<TweenerPosition> self(this);
  args.onupdate = engine::Delegate<engine::Vector3>([self](engine::Vector3 v) {
    if (self) self->Write(v);
  });
  ObjectTween::ValueTo(sceneObject(), std::move(args));
}

// ---- Rotation ----

void TweenerRotation::SetDefaults() {
  recorded_ = transform()->localEulerAngles();
}

void TweenerRotation::Animate() {
  InteractionSystem::RotateToArgs args;
  static_cast<ObjectTweenArgs&>(args) = BaseArgs(true);
  args.rotation = !_isActivated ? RotateTo : recorded_;
  args.isLocal = UseLocal;
  ObjectTween::RotateTo(sceneObject(), std::move(args));
}

// ---- Scale ----

engine::Vector2 TweenerScale::current() const {
  // In UI space the tweened value is a size, not a factor, so ScaleTo and recorded_ mean different
  // things in the two modes.
  if (UseUISpace) {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(transform()))
      return rect->sizeDelta();
  }
  const engine::Vector3 scale = transform()->localScale();
  return engine::Vector2(scale.x, scale.y);
}

void TweenerScale::Write(const engine::Vector2& value) {
  if (UseUISpace) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
      rect->sizeDelta(value);
      return;
    }
  }
  transform()->localScale(engine::Vector3(value.x, value.y, 0.0f));
}

void TweenerScale::SetDefaults() {
  recorded_ = current();
}

void TweenerScale::Animate() {
  auto args = ValueArgs(BaseArgs(true), current(), !_isActivated ? ScaleTo : recorded_);
  engine::Ref<TweenerScale> self(this);
  args.onupdate = engine::Delegate<engine::Vector2>([self](engine::Vector2 v) {
    if (self) self->Write(v);
  });
  ObjectTween::ValueTo(sceneObject(), std::move(args));
}

}  // namespace Quorvanta
