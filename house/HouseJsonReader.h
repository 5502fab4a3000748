#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "house/HouseModel.h"

namespace Quorvanta::House {

// Reads the house JSON: the serialization holder, its id and level dictionaries as JSON
// objects keyed by decimal id (or level name), metadata members honoured, member names
// matched exactly then ignoring case, null members ignored, at most 10 levels deep. Any
// error refuses the whole document, as do a non-finite number, an id naming no record of
// the document and counts past `HouseLimits::Current()` (HouseRecordCheck).
class HouseJsonReader {
 public:
  static std::shared_ptr<HouseModel::serializationHolder> Read(std::string_view text,
                                                               std::string* error);
  // The house's records as a house JSON document; none with the reason in `error`.
  static std::optional<std::string> Write(HouseModel& house, std::string* error = nullptr);
};

}  // namespace Quorvanta::House
