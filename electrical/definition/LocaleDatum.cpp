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
  // Written in place: a rebuild writes the same number of texts back, so the strings
  // already there keep their storage.
  _childGuids.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    WriteGuidText(values[i], _childGuids[i]);
}

}  // namespace Quorvanta::Electrical
