#pragma once

#include "engine/serial/JsonConverter.h"

namespace Quorvanta {

// Transforms and rect transforms in their compact form, keys in this order: "id" (the
// transform id, from currentTransformId), "type" (the class's full type text), "position"
// (world), "rotation" (world), "localScale", "parent" (the parent's transform id, -1 for
// none), "rootOrder" (sibling index) and, for rect transforms only, "size" (the size
// relative to the anchors), "pivot", "anchorMin", "anchorMax". A transform written
// before is {"$ref": <transform id>}.
//
// Reading fills the transform handed in (a scene object's own); a "type" naming a rect
// transform turns it into one first. A rect transform's geometry is set before the pose,
// so that the world position read is the one written.
class TransformConverter final : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
  engine::Json Write(engine::ObjectWriter& writer, const void* storage,
                     const engine::JsonType& type) const override;
};

}  // namespace Quorvanta
