/*
 * Builds named event descriptions, which share their event data through the pointer instead of
 * copying it, and extracts a collection's names, one for each pair, with duplicates kept.
 */
#include "core/EngineEventData.h"

#include <utility>

namespace Quorvanta {

EngineEventData::EngineEventDataKVPair::EngineEventDataKVPair(std::string name,
                                                              std::shared_ptr<EngineEventData> data)
    : data(std::move(data)), name(std::move(name)) {}

std::vector<std::string> EngineEventData::EngineEventDataCollection::NamesToList() const {
  std::vector<std::string> names;
  names.reserve(pairs.size());
  for (const EngineEventDataKVPair& pair : pairs)
    names.push_back(pair.name);
  return names;
}

}  // namespace Quorvanta
