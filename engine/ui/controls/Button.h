#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

// A selectable that raises `onClick` when clicked with the primary button or submitted
// while running and interactable; a submit flashes the pressed state for the fade
// duration.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Button() = default;
  Button(const Button& other) : Selectable(other), onClick(other.onClick) {}
  QV_CLONEABLE(Button)
  void RemapRefs(const RefRemap& remap) override;

  EngineEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
  Routine FinishSubmit(float duration);
};

}  // namespace engine
