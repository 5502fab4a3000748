/*
 * Converts a layer mask to and from an object with one "value" member, accepting just this type.
 * Every check in Read comes before the store, so a refused document leaves the mask as it was.
 */
#include "core/format/LayerMaskConverter.h"

#include <limits>
#include <typeindex>

#include "engine/core/Layers.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

bool LayerMaskConverter::CanConvert(const engine::JsonType& type) const {
  return type.desc != nullptr && type.desc->cppType() == std::type_index(typeid(engine::LayerMask));
}

void LayerMaskConverter::Read(engine::ObjectReader& reader, const engine::Json& json,
                              const engine::JsonType&, void* storage) const {
  if (json.is_null()) return;
  if (!json.is_object()) reader.Fail(std::string("expected a layer mask, not ") + json.type_name());
  auto value = json.find("value");
  if (value == json.end()) reader.Fail("a layer mask without \"value\"");
  std::optional<int64_t> mask = engine::JsonToInteger(*value, /*lenient=*/true);
  // The mask is a signed 32-bit number: -1 sets all 32 bits and passes, while 4294967295, the same
  // bits written unsigned, exceeds 2147483647 and is refused.
  if (!mask || *mask < std::numeric_limits<int32_t>::min() ||
      *mask > std::numeric_limits<int32_t>::max()) {
    reader.Fail("a layer mask's \"value\" is a 32-bit integer");
  }
  static_cast<engine::LayerMask*>(storage)->value = static_cast<int32_t>(*mask);
}

engine::Json LayerMaskConverter::Write(engine::ObjectWriter&, const void* storage,
                                       const engine::JsonType&) const {
  engine::Json out = engine::Json::object();
  out["value"] = static_cast<const engine::LayerMask*>(storage)->value;
  return out;
}

}  // namespace Quorvanta
