#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::InteractionSystem {

// Sets animator parameters from authored events once the scene's downloaded content has
// loaded; calls made while it loads are all applied then.
class AnimatorHelper : public engine::Behaviour {
 public:
  QV_CLONEABLE(AnimatorHelper)

  engine::Ref<engine::Animator> _animatorComponent;
  // The object's animator, found on first use.
  engine::Animator* animatorComponent();

  void SetBoolTrue(std::string name);
  void SetBoolFalse(std::string name);
  void SetTrigger(std::string name);
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  // kind: 0 bool false, 1 bool true, 2 trigger.
  engine::Routine ApplyWhenLoaded(std::string name, int kind);
};

// Carries a state link and a sprite; it has no behaviour.
class OnlyActiveOnState : public engine::Behaviour {
 public:
  QV_CLONEABLE(OnlyActiveOnState)

  engine::Ref<engine::Behaviour> linkToState;
  engine::Ref<engine::Component> sprite;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::InteractionSystem
