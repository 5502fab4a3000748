#pragma once

#include "interaction/ActionObject.h"

namespace Quorvanta::InteractionSystem {

// A step done by clicking the object; as a toggle it flips on every click instead of
// finishing. Hover and press are ignored: only a completed click (or a timer) runs it.
class SimpleAction : public ActionObject {
 public:
  QV_CLONEABLE(SimpleAction)

  SimpleAction();
  SimpleAction(const SimpleAction& other);

  ArgsList clickArgs;
  bool isToggle = false;

  const ArgsList& GetInteractionArgs() const override { return clickArgs; }
  void EndInteract(InteractionDevice* device, int32_t success) override;
  using ActionObject::Interact;
  void Interact() override;
  void DoOnInteract();
  void Skip() override { DoOnInteract(); }
  void ResetAction(bool isRewind) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool RegistersWithoutTransitions() const override { return !isFinished; }
  bool RegistersWhenEnabled() const override { return true; }
};

}  // namespace Quorvanta::InteractionSystem
