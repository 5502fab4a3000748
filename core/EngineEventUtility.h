#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EngineEventData.h"
#include "engine/core/EngineEvent.h"

namespace engine {
class MethodInfo;
class Object;
class TypeInfo;
}  // namespace engine

namespace Quorvanta {

// Operations on engine events and on registered members that the scene format and other
// subsystems share.
class EngineEventUtility {
 public:
  // The stored calls of an event: targets, modes as stored (0 to 6), target types, method
  // names, arguments by mode (none for modes 0, 1 and unknown ones) and their count.
  static std::shared_ptr<EngineEventData> GetEventData(const engine::EngineEventBase& event);
  // The same for the one call at `index` (count 1); an empty description when out of range.
  static std::shared_ptr<EngineEventData> GetEventData(const engine::EngineEventBase& event,
                                                       int32_t index);

  // Values along a dotted path of public members ("config.limits.max"): the boxed value
  // of the first member named like the path's last segment, or empty when a step names no
  // member or meets a null. GetPublicFieldOrProperty walks fields and properties,
  // GetPublicProperty fields only.
  static std::any GetPublicFieldOrProperty(const engine::Object& object, std::string_view path);
  static std::any GetPublicProperty(const engine::Object& object, std::string_view path);
  // True when the walk of public fields reaches a field named like the last segment, or
  // the object's class has a public property of that name.
  static bool CheckForProperty(const engine::Object& object, std::string_view path);

  // The type a stored call records for its target: the scene-object type, the transform
  // type for any transform, else the target's registered class (null when unregistered).
  static const engine::TypeInfo* TargetTypeOf(const engine::Object& target);
  // The registered method `name` of the target's class that a call of `mode` can run
  // (mode 1 none, 2 an engine object, 3 an integer, 4 a float, 5 a text, 6 a boolean
  // parameter); null with the reason otherwise.
  static const engine::MethodInfo* FindMethod(const engine::Object& target, std::string_view name,
                                              int32_t mode, std::string* error = nullptr);
  // The argument a call of `mode` passes, converted from a stored argument (integers and
  // floats also from their text); none when it does not convert.
  static std::optional<std::any> ArgumentFor(int32_t mode, const std::any& argument);
};

}  // namespace Quorvanta
