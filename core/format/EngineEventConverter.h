#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineEvent.h"
#include "engine/serial/JsonConverter.h"

namespace engine {
class Object;
}

namespace Quorvanta {

// Engine events without arguments (the event type, its base and types derived from it)
// in the form, keys in this order:
//   "assembyTypeName" (only when a call has mode 2: the type text stored with the object
//   argument of the last such call), "count", "arguments", "targets", "methods", "modes"
//   (mode 0 written as 1), "targetTypes" (full type texts: the scene-object type, the
//   transform type, or the target's class), "eventType" (the event class's full type
//   text).
//
// Reading makes a fresh event without stored calls. Each call's target is found through
// the id maps (scene objects, transforms, components by their target type); a call whose
// target, registered method or argument cannot be found fails the whole event, which the
// settings then skip. Object-argument calls (mode 2) become live listeners at once. In play
// the event is queued in EngineEventPostList with its calls, for BindQueuedEvents to bind
// the others; the event forwards every invocation to the queued event.
class EngineEventConverter final : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override;
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;
  engine::Json Write(engine::ObjectWriter& writer, const void* storage,
                     const engine::JsonType& type) const override;

  // A value along a dotted path of public fields and properties (see EngineEventUtility).
  static std::any GetPublicFieldOrProperty(const engine::Object& object, std::string_view path);
  // True when a stored call of the event has this method name and target.
  static bool CheckForExistingAction(const engine::EngineEventBase& event,
                                     std::string_view methodName, const engine::Object* target);
  // For every argument that is {"$ref": id} (id not -1): the component, or else the scene
  // object, registered under the id; an id neither map holds is an error.
  static void CheckArgumentsForRefIds(const engine::ObjectReader& reader,
                                      std::vector<std::any>& arguments,
                                      const engine::Json& eventJson);
};

}  // namespace Quorvanta
