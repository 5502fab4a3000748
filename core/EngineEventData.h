#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeInfo;
}

namespace Quorvanta {

// The stored calls of one engine event, as parallel arrays. `TargetTypes` holds the
// scene-object type for a scene-object target, the transform type for a transform and the
// target's own class otherwise. An argument is empty (no argument), an
// engine::Ref<engine::Object> (mode 2), an int32_t (3), a float (4), a std::string (5) or a
// bool (6); an integer or float argument read from a document may also be its text.
class EngineEventData {
 public:
  std::vector<engine::Ref<engine::Object>> Targets;
  std::vector<int32_t> ListenerModes;
  std::vector<const engine::TypeInfo*> TargetTypes;
  std::vector<std::string> MethodNames;
  std::vector<std::any> Arguments;
  int32_t Count = 0;

  // A named event description.
  class EngineEventDataKVPair {
   public:
    EngineEventDataKVPair(std::string name, std::shared_ptr<EngineEventData> data);
    std::shared_ptr<EngineEventData> data;
    std::string name;
  };

  class EngineEventDataCollection {
   public:
    std::vector<EngineEventDataKVPair> pairs;
    // The pairs' names in order.
    std::vector<std::string> NamesToList() const;
  };
};

}  // namespace Quorvanta
