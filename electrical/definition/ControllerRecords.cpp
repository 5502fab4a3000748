/*
 * Converts a transition's GUID text and gives a new control board its two starting states.
 */
#include "electrical/definition/ControllerRecords.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid ControllerStateTransitionDatum::LocaleGuid() const {
  return GuidFromText(_localeGuid);
}

void ControllerStateTransitionDatum::LocaleGuid(const engine::Guid& value) {
  _localeGuid = GuidToText(value);
}

// Both states start without transitions or actions, placed 100 units apart on x.
ControllerDatum::ControllerDatum()
    : states{ControllerStateDatum("ENTRY", engine::Vector3(-50.0f, 0.0f, 0.0f)),
             ControllerStateDatum("EXIT", engine::Vector3(50.0f, 0.0f, 0.0f))} {}

}  // namespace Quorvanta::Electrical
