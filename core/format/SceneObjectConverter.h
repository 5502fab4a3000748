#pragma once

#include "engine/serial/JsonConverter.h"

namespace Quorvanta {

// Reads scene objects (exactly the scene-object type); writing is left to the member
// contract. An entry with "$ref" is the object registered under that id (its "activeSelf"
// applied), or nothing; an entry with "$type" and "name" is a new scene object in the
// active scene, filled member by member (its "transform" read into its own transform),
// given its "activeSelf" and registered under its "$id". A "$type" that does not name the
// scene-object type is an error; an entry without "$type" or "name" reads as nothing.
class SceneObjectConverter final : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  bool CanWrite() const override { return false; }
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
};

}  // namespace Quorvanta
