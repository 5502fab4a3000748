#pragma once

#include "engine/serial/JsonConverter.h"

namespace Quorvanta {

// Writes every mesh (exactly the mesh type) as {"$file": "test"}: a scene document
// carries no geometry, the asset bundles bring it back. Reading a mesh from a document
// is an error.
class MeshConverter final : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  bool CanRead() const override { return false; }
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
  engine::Json Write(engine::ObjectWriter& writer, const void* storage,
                     const engine::JsonType& type) const override;
};

}  // namespace Quorvanta
