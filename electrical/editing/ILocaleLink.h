#pragma once

#include <cstdint>
#include <vector>

namespace Quorvanta::Electrical {

// A scene binding to a model node by index path (the scene's locale links implement it):
// renumbering moves its top-level position and has it find its node again.
class ILocaleLink {
 public:
  virtual ~ILocaleLink() = default;
  virtual std::vector<int32_t>& localeIndices() = 0;
  // Re-resolves the node after the path changed.
  virtual void UpdateLocale() = 0;
};

}  // namespace Quorvanta::Electrical
