/*
 * Registers the template components with reflection and gives them their few actions. An
 * identifier supplies itself with a unique text on demand, and a reference loads template content
 * onto its own scene object through JsonPrefabSerializer, starting from a stored id, a name or
 * JSON text.
 */
#include "core/format/JsonPrefabReference.h"

#include <utility>

#include "core/SystemModule.h"
#include "core/format/JsonPrefabSerializer.h"
#include "engine/core/Guid.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Json::Prefabs {

QV_REGISTER_TYPES(JsonPrefabReference) {
  engine::RegisterEnum<JsonPrefabType>("Quorvanta.Json.Prefabs.JsonPrefabType", kSystemModule,
                                       registry)
      .Value("Common", JsonPrefabType::Common)
      .Value("Tool", JsonPrefabType::Tool)
      .Value("Sim_Material", JsonPrefabType::Sim_Material)
      .Value("Electrical", JsonPrefabType::Electrical)
      .Value("Mechanical", JsonPrefabType::Mechanical)
      .Value("Environment", JsonPrefabType::Environment);
  engine::RegisterClass<JsonObjectIdentifier>("Quorvanta.Json.Prefabs.JsonObjectIdentifier",
                                              kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("uniqueIdentifier", &JsonObjectIdentifier::uniqueIdentifier);
  engine::RegisterClass<JsonPrefabReference>("Quorvanta.Json.Prefabs.JsonPrefabReference",
                                             kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("App", &JsonPrefabReference::App)
      .Field("PrefabId", &JsonPrefabReference::PrefabId)
      .Field("Name", &JsonPrefabReference::Name)
      .Field("ImageURL", &JsonPrefabReference::ImageURL)
      .Field("PrefabType", &JsonPrefabReference::PrefabType)
      .Field("shouldCopy", &JsonPrefabReference::shouldCopy)
      .Method("Resurrect", &JsonPrefabReference::Resurrect);
}

JsonObjectIdentifier* JsonObjectIdentifier::Register() {
  // Only an empty text is filled in. An existing identifier has to survive, because templates are
  // matched against scene objects by it, so calling this repeatedly changes nothing. Returning
  // this allows chaining.
  if (uniqueIdentifier.empty()) uniqueIdentifier = engine::Guid::NewGuid().ToString('N');
  return this;
}

void JsonPrefabReference::Resurrect(bool hard) {
  // The id takes precedence; Name is consulted only when PrefabId is empty, so a reference holding
  // both is loaded by id.
  if (!PrefabId.empty()) {
    JsonPrefabSerializer::LoadPrefab(PrefabId, sceneObject(), {}, hard);
  } else {
    JsonPrefabSerializer::LoadPrefabByName(Name, sceneObject());
  }
}

void JsonPrefabReference::SpawnPrefabFromJson(std::string jsonText, engine::SceneObject*) {
  // The scene object argument is unused: the content goes onto the object that carries this
  // component.
  JsonPrefabSerializer::LoadPrefabFromJson(jsonText, sceneObject(), {}, true);
}

}  // namespace Quorvanta::Json::Prefabs
