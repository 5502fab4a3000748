#include "electrical/definition/LocaleDatum.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid LocaleDatum::Guid() const {
  return GuidFromText(_guid);
}

void LocaleDatum::Guid(const engine::Guid& value) {
  WriteGuidText(value, _guid);
}

std::vector<engine::Guid> LocaleDatum::ChildGuids() const {
  std::vector<engine::Guid> guids;
  guids.reserve(_childGuids.size());
  for (const auto& text : _childGuids)
    guids.push_back(GuidFromText(text));
  return guids;
}

void LocaleDatum::ChildGuids(const std::vector<engine::Guid>& values) {
  _childGuids.clear();
  _childGuids.reserve(values.size());
  for (const auto& guid : values)
    _childGuids.push_back(GuidToText(guid));
}

}  // namespace Quorvanta::Electrical
