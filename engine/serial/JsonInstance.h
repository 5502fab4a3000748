#pragma once

#include <memory>

namespace engine {

class Object;
class Registry;
class TypeInfo;

// An instance known under an "$id" during one read: a class record (owned through
// `record`) or an engine object. `pointer` is the most-derived object of `type`.
struct JsonInstance {
  std::shared_ptr<void> record;
  Object* object = nullptr;
  void* pointer = nullptr;
  const TypeInfo* type = nullptr;

  static JsonInstance Record(std::shared_ptr<void> record, const TypeInfo& type);
  // An engine object of a registered dynamic type; an empty instance otherwise.
  static JsonInstance EngineObject(Object& object, const Registry& registry);

  explicit operator bool() const { return pointer != nullptr && type != nullptr; }
};

}  // namespace engine
