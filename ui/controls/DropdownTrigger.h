#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/controls/MaterialDropdown.h"

namespace Quorvanta::UI {

class MaterialDropdown;

// Sits on a row of an open dropdown list (or its cancel panel, index -1): a click selects
// the row, a submit selects it and gives the selection back to the dropdown.
class DropdownTrigger : public engine::Behaviour,
                        public engine::IPointerClickHandler,
                        public engine::ISubmitHandler {
 public:
  QV_CLONEABLE(DropdownTrigger)
  void RemapRefs(const engine::RefRemap& remap) override;

  engine::Ref<MaterialDropdown> dropdown;
  int32_t index = -1;

  void Set(MaterialDropdown* owner, int32_t value);
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnSubmit(engine::BaseEventData& eventData) override;
};

}  // namespace Quorvanta::UI
