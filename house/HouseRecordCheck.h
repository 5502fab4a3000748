#pragma once

#include <string>

#include "house/HouseLimits.h"
#include "house/HouseModel.h"

namespace Quorvanta::House {

// Checks a house JSON's records before the model takes them: every id a record names
// belongs to a record of the document, every wall has its four edges, and the counts stay
// within the limits. The house's code looks records up by id and would otherwise fail
// half way through a drawing or an editing step.
class HouseRecordCheck {
 public:
  // Why the records are refused, or empty when they are sound.
  static std::string Refusal(const HouseModel::serializationHolder& house,
                             const HouseLimits& limits);
};

}  // namespace Quorvanta::House
