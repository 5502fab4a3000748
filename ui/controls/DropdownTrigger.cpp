/*
 * Forwards a click or submit on a row to MaterialDropdown::Select with the row's index. Set must
 * run first: without a dropdown both handlers do nothing.
 */
#include "ui/controls/DropdownTrigger.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/controls/VrPointerTarget.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DropdownTrigger) {
  engine::RegisterClass<DropdownTrigger>("Quorvanta.UI.DropdownTrigger", kSystemModule, registry)
      .Field("index", &DropdownTrigger::index);
}

void DropdownTrigger::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(dropdown);
}

void DropdownTrigger::Set(MaterialDropdown* owner, int32_t value) {
  dropdown = owner;
  index = value;
  // The rows of an open list are chosen with the laser in VR.
  VrPointerTarget::Make(sceneObject());
}

void DropdownTrigger::OnPointerClick(engine::PointerEventData&) {
  if (dropdown) dropdown->Select(index, false);
}

void DropdownTrigger::OnSubmit(engine::BaseEventData&) {
  // The true flag makes Select move the event system's selection back to the dropdown's header.
  if (dropdown) dropdown->Select(index, true);
}

}  // namespace Quorvanta::UI
