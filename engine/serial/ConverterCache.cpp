/*
 * Tries the converters in order and stores the answer, null included, for each type and excluded
 * converter.
 */
#include "engine/serial/ConverterCache.h"

#include <functional>

namespace engine {

size_t ConverterCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>{}(k.desc);
  h = h * 31 + std::hash<const void*>{}(k.info);
  return h * 31 + std::hash<const void*>{}(k.except);
}

const JsonConverter* ConverterCache::Find(
    const std::vector<std::shared_ptr<const JsonConverter>>& converters, const JsonType& type,
    const JsonConverter* except) {
  if (converters.empty()) return nullptr;
  // The list is not part of the key, so one cache must be used with one list, whose converters
  // must outlive it.
  const Key key{type.desc, type.info, except};
  auto cached = found_.find(key);
  if (cached != found_.end()) return cached->second;
  const JsonConverter* found = nullptr;
  for (const auto& converter : converters) {
    if (converter.get() == except) continue;
    if (converter->CanConvert(type)) {
      const bool can = direction_ == Direction::Read ? converter->CanRead() : converter->CanWrite();
      if (can) found = converter.get();
      // Stops at the first match even when it cannot go in this direction; later converters are
      // not tried.
      break;
    }
  }
  found_.emplace(key, found);
  return found;
}

}  // namespace engine
