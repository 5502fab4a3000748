/*
 * Converts the GUID texts of an action's two nodes; an unreadable text gives the empty GUID, and
 * setting one leaves the index paths unchanged.
 */
#include "electrical/definition/EMSInit.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid EMSInitAction::Locale1Guid() const {
  return GuidFromText(_locale1Guid);
}
void EMSInitAction::Locale1Guid(const engine::Guid& guid) {
  _locale1Guid = GuidToText(guid);
}
engine::Guid EMSInitAction::Locale2Guid() const {
  return GuidFromText(_locale2Guid);
}
void EMSInitAction::Locale2Guid(const engine::Guid& guid) {
  _locale2Guid = GuidToText(guid);
}

}  // namespace Quorvanta::Electrical
