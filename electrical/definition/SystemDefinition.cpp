/*
 * Converts the ground terminal's GUID text; setting it leaves the `groundTerminal` index path
 * unchanged.
 */
#include "electrical/definition/SystemDefinition.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta {

engine::Guid SystemDefinition::GroundTerminalGuid() const {
  return Electrical::GuidFromText(_groundTerminalGuid);
}

void SystemDefinition::GroundTerminalGuid(const engine::Guid& value) {
  _groundTerminalGuid = Electrical::GuidToText(value);
}

}  // namespace Quorvanta
