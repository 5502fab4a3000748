/*
 * Writes a fixed placeholder object for a mesh and refuses to read one.
 */
#include "core/format/MeshConverter.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Mesh.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

bool MeshConverter::CanConvert(const engine::JsonType& type) const {
  // Without the null test, an unregistered mesh type (Find gives null) would match every type that
  // has no info.
  return type.info != nullptr && type.info == engine::Registry::Instance().Find<engine::Mesh>();
}

void MeshConverter::Read(engine::ObjectReader& reader, const engine::Json&, const engine::JsonType&,
                         void*) const {
  reader.Fail("meshes are not read from scene documents");
}

engine::Json MeshConverter::Write(engine::ObjectWriter&, const void*,
                                  const engine::JsonType&) const {
  engine::Json out = engine::Json::object();
  out["$file"] = "test";
  return out;
}

}  // namespace Quorvanta
