/*
 * Turns one JSON entry into a scene-object pointer and stores it in the caller's slot. Read
 * settles null first, then "$ref", then entries lacking "$type" or "name"; what remains becomes a
 * new object that is created, filled, given its active flag, registered and finally stored. The
 * ids live in SerializeDeserialize's maps, so a "$ref" finds an object only once that object's own
 * entry has been registered.
 */
#include "core/format/SceneObjectConverter.h"

#include "core/format/SerializeDeserialize.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

namespace {

// The entry's own active flag, when it has one.
void ValidateActiveState(const engine::ObjectReader& reader, const engine::Json& json,
                         engine::SceneObject& object) {
  auto active = json.find("activeSelf");
  // Without the key the object keeps the active state it already has.
  if (active == json.end()) return;
  if (!active->is_boolean()) reader.Fail("\"activeSelf\" must be a boolean");
  object.SetActive(active->get<bool>());
}

}  // namespace

bool SceneObjectConverter::CanConvert(const engine::JsonType& type) const {
  // Compares for identity, so derived types do not match. The null check matters when the
  // scene-object type is not registered: Find then gives null, which would equal a missing
  // type.info.
  return type.info != nullptr &&
         type.info == engine::Registry::Instance().Find<engine::SceneObject>();
}

void SceneObjectConverter::Read(engine::ObjectReader& reader, const engine::Json& json,
                                const engine::JsonType& type, void* storage) const {
  if (json.is_null()) {
    SerializeDeserialize::StoreObject("a scene object", reader, type, storage, nullptr);
    return;
  }
  if (!json.is_object())
    reader.Fail(std::string("expected a scene object, not ") + json.type_name());
  if (auto ref = json.find(engine::kRefKey); ref != json.end()) {
    // An id that is unknown, or whose object is gone, yields null, and null is then stored without
    // an error.
    engine::SceneObject* object =
        SerializeDeserialize::FindSceneObject(SerializeDeserialize::ParseId(reader, *ref));
    if (object != nullptr) ValidateActiveState(reader, json, *object);
    SerializeDeserialize::StoreObject("a scene object", reader, type, storage, object);
    return;
  }
  auto name = json.find("name");
  auto typeName = json.find(engine::kTypeKey);
  if (typeName == json.end() || name == json.end()) {
    SerializeDeserialize::StoreObject("a scene object", reader, type, storage, nullptr);
    return;
  }
  // Only the registered scene-object type (or a spelling of it in the alias table).
  const engine::TypeInfo* sceneObjectType = reader.registry().Find<engine::SceneObject>();
  // Tested before Create, so an entry of another type adds no object to the scene.
  if (!typeName->is_string() || sceneObjectType == nullptr ||
      reader.ResolveType(typeName->get_ref<const std::string&>()) != sceneObjectType) {
    reader.Fail("\"" + typeName->dump() + "\" does not name the scene-object type");
  }
  engine::SceneObject* object =
      engine::SceneObject::Create(name->is_string() ? name->get<std::string>() : std::string());
  reader.PopulateObject(json, object, *sceneObjectType);
  // Runs after the members are filled, so the entry's flag has the last word.
  ValidateActiveState(reader, json, *object);
  auto id = json.find(engine::kIdKey);
  if (id == json.end()) reader.Fail("a scene object entry without \"$id\"");
  const int32_t objectId = SerializeDeserialize::ParseId(reader, *id);
  if (!SerializeDeserialize::RegisterSceneObject(objectId, *object)) {
    reader.Fail("the object id " + std::to_string(objectId) + " is used twice");
  }
  SerializeDeserialize::StoreObject("a scene object", reader, type, storage, object);
}

}  // namespace Quorvanta
