#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::Json::Prefabs {

// The catalogue group of a JSON template.
enum class JsonPrefabType : int32_t {
  Common = 0,
  Tool = 1,
  Sim_Material = 2,
  Electrical = 3,
  Mechanical = 4,
  Environment = 5,
};

// The identity of one object inside a JSON template. Two objects count as the same
// template object when their identifiers are equal (exact, case-sensitive).
class JsonObjectIdentifier : public engine::Behaviour {
 public:
  QV_CLONEABLE(JsonObjectIdentifier)

  std::string uniqueIdentifier;

  // Gives the identifier a fresh text (32 lower-case hexadecimal digits) when it has
  // none; returns itself.
  JsonObjectIdentifier* Register();
};

// Marks the root object of a JSON template instance and names the template.
class JsonPrefabReference : public engine::Behaviour {
 public:
  QV_CLONEABLE(JsonPrefabReference)

  std::string App;
  // The id of the template's record on the platform; empty for one never uploaded.
  std::string PrefabId;
  std::string Name;
  std::string ImageURL;
  JsonPrefabType PrefabType = JsonPrefabType::Common;
  // Whether loading applies the template onto the existing object.
  bool shouldCopy = true;

  // Reloads the template of this instance from the library: by PrefabId when set, else
  // by Name.
  void Resurrect(bool hard = false);
  // Applies a template document onto this reference's own object (whatever `go` is).
  void SpawnPrefabFromJson(std::string jsonText, engine::SceneObject* go);
};

}  // namespace Quorvanta::Json::Prefabs
