#pragma once

#include "engine/serial/JsonConverter.h"

namespace engine {
class Component;
class TypeInfo;
}  // namespace engine

namespace Quorvanta {

// Reads components: every component type except transforms (the transform converter's)
// and exactly the particle-system type; writing is left to the member contract.
//  - {"$ref": id}: the component registered under the id, or nothing.
//  - otherwise "$type" names the class; a more specific converter of the settings takes
//    the entry over (IsConvertible). Without "gameObject", or when its scene object is
//    not known, or when the class carries the scene-saver ignore marker, the entry reads
//    as nothing. Else a component of the class is added to the scene object, registered
//    under "$id", filled member by member, given its "enabled" flag, and handed the
//    entry's JSON text through a registered "UpdateJsonApi" method when it has one.
//    Errors while filling and in "UpdateJsonApi" are logged and the component is kept.
class ComponentConverter : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  bool CanWrite() const override { return false; }
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;

 protected:
  // Steps after the reference: the entry read as a new component of its "$type".
  void ReadEntry(engine::ObjectReader& reader, const engine::Json& json,
                 const engine::JsonType& type, void* storage) const;
};

// Reads members declared as the rigid-body type: like the component converter, but an
// existing rigid body on the entry's scene object is destroyed first. Never chosen by
// IsConvertible, so rigid bodies listed among the components go through the component
// converter.
class RigidbodyConverter final : public ComponentConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
};

}  // namespace Quorvanta
