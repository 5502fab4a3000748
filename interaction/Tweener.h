#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/events/EventHandlers.h"
#include "interaction/ObjectTween.h"

namespace Quorvanta {

// A two-way toggle for a UI or scene object: the first activation animates to the kind's
// target, the next one back to the values the object had before its first activation,
// and so on. The kinds (alpha, colour, position, rotation, scale) say what is animated.
class Tweener : public engine::Behaviour {
 public:
  bool ActiveOnStart = false;
  // Loops back and forth instead of running once.
  bool PingPong = false;
  // Acts on the UI rect; cleared at the first activation of an object without one.
  bool UseUISpace = false;
  bool UseLocal = false;
  float AnimationTime = 0.75f;
  // Name of the easing (position, rotation and scale kinds); unknown or empty names take
  // the default easing.
  std::string EaseType;
  // Set after an odd number of activations: at (or going to) the target.
  bool _isActivated = false;
  // After every activation, with the activated tweener.
  engine::Signal<Tweener*> OnOpenedCallback;
  // When a tween completes.
  engine::Signal<> OnFinishedCallback;

  virtual void SetDefaults() {}
  virtual void Animate() {}
  virtual void Activate();
  // Goes to the target.
  virtual void PlayForward();
  // Goes back to the recorded values (recording them first if never activated).
  virtual void Reverse();
  // Activates when ActiveOnStart is set.
  void Init();
  void RegisterStartCallback(engine::Delegate<Tweener*> callback);
  // Raises OnFinishedCallback; the tween engine calls it by name at completion.
  void FinishedCallback();

  bool defaultsRecorded() const { return defaultsRecorded_; }

 protected:
  Tweener() = default;
  Tweener(const Tweener& other);

  void Start() override;

  // The arguments every kind passes: loop type, time and completion by "FinishedCallback"
  // on this object; `eased` adds the easing named by EaseType.
  InteractionSystem::ObjectTweenArgs BaseArgs(bool eased) const;
  bool hasUIRect() const;

 private:
  bool defaultsRecorded_ = false;
};

// Activates `tweenerToClick` when its object is clicked. The event system delivers the
// click only when no UI element lies over the object at the pointer.
class TweenerClicker : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(TweenerClicker)

  engine::Ref<Tweener> tweenerToClick;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta
