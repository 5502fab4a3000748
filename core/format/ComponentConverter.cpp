/*
 * Turns JSON component entries into components attached to scene objects. Read answers null and
 * references to components already read, and passes other entries to ReadEntry, which creates,
 * attaches, registers and fills the component, in that order. Results leave through StoreObject,
 * null included, while malformed entries end in reader.Fail. The rigid body converter has its own
 * matching and first removes a body already on the object, then reuses ReadEntry. Scene objects
 * must be findable by id before their components are read, because an entry whose object is not
 * found yields null.
 */
#include "core/format/ComponentConverter.h"

#include <memory>
#include <string>

#include "core/DBug.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/AttributeSet.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

namespace {

// The scene object an entry names through "gameObject": {"$ref": id}; null when the entry
// names none or an object not read.
engine::SceneObject* EntryObject(const engine::ObjectReader& reader, const engine::Json& json) {
  auto gameObject = json.find("gameObject");
  if (gameObject == json.end() || !gameObject->is_object()) return nullptr;
  auto ref = gameObject->find(engine::kRefKey);
  if (ref == gameObject->end()) return nullptr;
  return SerializeDeserialize::FindSceneObject(SerializeDeserialize::ParseId(reader, *ref));
}

// Tells the author about each key of a component entry that names no field of the
// component: the reader skips it, so a misspelt field would otherwise keep its default
// without a word.
void LogUnknownFields(const engine::ObjectReader& reader, const engine::Json& json,
                      const engine::TypeInfo& type, const engine::SceneObject& object) {
  // Follows the reader's own matching rule, so the warning agrees with what the reader accepts:
  // "Mass" counts as the field "mass" only when case is ignored.
  const bool ignoreCase = reader.settings().matchMembersIgnoringCase;
  for (const auto& [key, value] : json.items()) {
    // These keys are handled by ReadEntry or the reader itself, so they are not misspelt fields.
    if (engine::IsMetadataKey(key) || key == "gameObject" || key == "enabled") continue;
    const engine::MemberInfo* member =
        ignoreCase ? type.FindMemberIgnoreCase(key) : type.FindMember(key);
    if (member != nullptr) continue;
    const std::string& document = SerializeDeserialize::CurrentScene();
    engine::Log::Warning("Scene \"" + (document.empty() ? std::string("(unnamed)") : document) +
                         "\": " + type.fullName() + " on \"" + object.name() + "\"" +
                         " has no field \"" + key + "\"; it is ignored");
  }
}

}  // namespace

bool ComponentConverter::CanConvert(const engine::JsonType& type) const {
  if (type.info == nullptr || !type.info->isComponent()) return false;
  const engine::Registry& registry = engine::Registry::Instance();
  const engine::TypeInfo* transform = registry.Find<engine::Transform>();
  // Transform and its derived types are refused, whereas the particle system below is compared by
  // identity, so a type derived from it is still accepted.
  if (transform != nullptr && type.info->Is(*transform)) return false;
  return type.info != registry.Find<engine::ParticleSystem>();
}

void ComponentConverter::Read(engine::ObjectReader& reader, const engine::Json& json,
                              const engine::JsonType& type, void* storage) const {
  if (json.is_null()) {
    SerializeDeserialize::StoreObject("a component of this class", reader, type, storage, nullptr);
    return;
  }
  if (!json.is_object()) reader.Fail(std::string("expected a component, not ") + json.type_name());
  if (auto ref = json.find(engine::kRefKey); ref != json.end()) {
    // A reference that cannot be read goes on as an entry of its own.
    try {
      SerializeDeserialize::StoreObject(
          "a component of this class", reader, type, storage,
          SerializeDeserialize::FindComponent(SerializeDeserialize::ParseId(reader, *ref)));
      // Returns only when the lookup and the store both succeeded; a SerialException from either
      // falls through to ReadEntry, which then needs a "$type".
      return;
    } catch (const engine::SerialException&) {
    }
  }
  ReadEntry(reader, json, type, storage);
}

void ComponentConverter::ReadEntry(engine::ObjectReader& reader, const engine::Json& json,
                                   const engine::JsonType& type, void* storage) const {
  auto typeName = json.find(engine::kTypeKey);
  if (typeName == json.end() || !typeName->is_string()) {
    // Fail must not return, as the code below dereferences typeName.
    reader.Fail("a component entry without \"$type\"");
  }
  const engine::TypeInfo* actual = reader.ResolveType(typeName->get_ref<const std::string&>());
  const engine::JsonConverter* next = SerializeDeserialize::IsConvertible(*actual, this);
  // The concrete "$type" may belong to another converter than the declared type does. That
  // converter then gets the whole entry, with the declared descriptor kept and the actual type
  // filled in.
  if (next != this) {
    SerializeDeserialize::PassConversion(*next, reader, json, {type.desc, actual}, storage);
    return;
  }
  if (!json.contains("gameObject")) {
    SerializeDeserialize::StoreObject("a component of this class", reader, type, storage, nullptr);
    return;
  }
  engine::SceneObject* object = EntryObject(reader, json);
  // Nothing has been created yet, so an entry without a known object, or of an ignored type,
  // leaves the scene unchanged and its "$id" unregistered here.
  if (object == nullptr || actual->HasAttribute(engine::attributes::kSceneSaverIgnore)) {
    SerializeDeserialize::StoreObject("a component of this class", reader, type, storage, nullptr);
    return;
  }
  std::string error;
  std::unique_ptr<engine::Component> created = engine::CreateComponent(*actual, &error);
  if (!created) reader.Fail(error);
  engine::Component* component = object->AttachComponent(std::move(created));
  if (component == nullptr) reader.Fail("'" + actual->fullName() + "' could not be added");
  auto id = json.find(engine::kIdKey);
  if (id == json.end()) reader.Fail("a component entry without \"$id\"");
  const int32_t componentId = SerializeDeserialize::ParseId(reader, *id);
  // Registered before the fields are filled, so that a reference to this id met while filling can
  // find the component.
  if (!SerializeDeserialize::RegisterComponent(componentId, *component)) {
    reader.Fail("the object id " + std::to_string(componentId) + " is used twice");
  }
  const engine::MethodInfo* readsItself = actual->FindMethod("UpdateJsonApi");
  // A type with this method may take keys from the raw text that match no field, so the
  // unknown-field warnings are left out for it.
  if (readsItself == nullptr) LogUnknownFields(reader, json, *actual, *object);
  try {
    // dynamic_cast to void* gives the address of the most derived object, which is the one that
    // the actual type describes; a base pointer could differ from it under multiple inheritance.
    reader.PopulateObject(json, dynamic_cast<void*>(component), *actual);
  } catch (const std::exception& e) {
    // A failed fill does not abort the entry: the component stays attached, and the steps below
    // still run and store it.
    DBUG(LogWarningFormat("'{0}' not filled: {1}", component, Keys::JSON, actual->fullName(),
                          std::string(e.what())));
  }
  if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component)) {
    auto enabled = json.find("enabled");
    // Only a JSON boolean counts; with 1 or "true" the state is left as it is.
    if (enabled != json.end() && enabled->is_boolean()) behaviour->enabled(enabled->get<bool>());
  }
  // Runs after the fill and the enabled state, so the method sees both. It receives the whole
  // entry as text, metadata keys included, and only when its argument is a std::string.
  if (const engine::MethodInfo* update = readsItself;
      update != nullptr && update->argumentType() == std::type_index(typeid(std::string))) {
    std::string failure;
    if (!update->Invoke(*component, std::any(json.dump(4)), &failure)) {
      DBUG(LogWarningFormat("UpdateJsonApi of '{0}' failed: {1}", component, Keys::JSON,
                            actual->fullName(), failure));
    }
  }
  SerializeDeserialize::StoreObject("a component of this class", reader, type, storage, component);
}

bool RigidbodyConverter::CanConvert(const engine::JsonType& type) const {
  // The null test matters: without it, a type with no info would match whenever the registry has
  // no rigid body type.
  return type.info != nullptr &&
         type.info == engine::Registry::Instance().Find<engine::Rigidbody>();
}

void RigidbodyConverter::Read(engine::ObjectReader& reader, const engine::Json& json,
                              const engine::JsonType& type, void* storage) const {
  if (json.is_null()) {
    SerializeDeserialize::StoreObject("a component of this class", reader, type, storage, nullptr);
    return;
  }
  if (!json.is_object()) reader.Fail(std::string("expected a rigid body, not ") + json.type_name());
  // A reference to a rigid body read before.
  if (auto ref = json.find(engine::kRefKey); ref != json.end()) {
    SerializeDeserialize::StoreObject(
        "a component of this class", reader, type, storage,
        SerializeDeserialize::FindComponent(SerializeDeserialize::ParseId(reader, *ref)));
    return;
  }
  if (engine::SceneObject* object = EntryObject(reader, json)) {
    if (auto* existing = object->GetComponent<engine::Rigidbody>()) {
      // Destroyed at once rather than later, so the old body is gone before ReadEntry attaches the
      // new one.
      engine::Object::DestroyImmediate(existing);
    }
  }
  // Inside ReadEntry "this" is now the rigid body converter, so its check for another converter
  // compares against this one.
  ReadEntry(reader, json, type, storage);
}

}  // namespace Quorvanta
