#pragma once

#include "engine/serial/JsonConverter.h"

namespace Quorvanta {

// A layer mask as {"value": <mask as an integer>}; JSON null reads as nothing (the mask
// keeps its value).
class LayerMaskConverter final : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
  engine::Json Write(engine::ObjectWriter& writer, const void* storage,
                     const engine::JsonType& type) const override;
};

}  // namespace Quorvanta
