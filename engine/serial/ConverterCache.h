#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/serial/JsonConverter.h"

namespace engine {

// Which of the settings' converters handles a type, remembered per type for one read or
// write: the first whose CanConvert accepts the type, skipping `except` (a converter
// handing an object on). A converter that matches but cannot go in this direction leaves
// the type to the default handling.
class ConverterCache {
 public:
  enum class Direction { Read, Write };

  explicit ConverterCache(Direction direction) : direction_(direction) {}

  const JsonConverter* Find(const std::vector<std::shared_ptr<const JsonConverter>>& converters,
                            const JsonType& type, const JsonConverter* except);

 private:
  struct Key {
    const TypeDesc* desc;
    const TypeInfo* info;
    const JsonConverter* except;
    bool operator==(const Key& o) const {
      return desc == o.desc && info == o.info && except == o.except;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  Direction direction_;
  std::unordered_map<Key, const JsonConverter*, KeyHash> found_;
};

}  // namespace engine
