/*
 * Converts the list of GUID texts in order. A malformed text becomes an empty GUID instead of
 * being dropped, so positions in both lists still match.
 */
#include "electrical/definition/EMSPrefabInstance.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

std::vector<engine::Guid> EMSPrefabInstance::guids() const {
  std::vector<engine::Guid> result;
  result.reserve(_guids.size());
  for (const auto& text : _guids)
    result.push_back(GuidFromText(text));
  return result;
}

void EMSPrefabInstance::guids(const std::vector<engine::Guid>& values) {
  _guids.clear();
  for (const auto& guid : values)
    _guids.push_back(GuidToText(guid));
}

}  // namespace Quorvanta::Electrical
