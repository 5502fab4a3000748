#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/Registry.h"

namespace engine {

struct FieldJsonOptions {
  // Indented text (4 spaces) instead of compact text.
  bool pretty = false;
  // Deepest nesting of objects and arrays read or written.
  int maxDepth = 32;
  // The registry the records are registered in (null: the process registry).
  const Registry* registry = nullptr;
};

// The field utility for plain records: a registered class or struct as a JSON object
// whose keys are its stored fields (public instance fields, or non-public ones marked
// SerializeField, without NonSerialized) in declaration order, base type first. Nested
// records are objects of their declared type's fields, lists are arrays, dictionaries are
// {"keys": [...], "values": [...]}, enums are numbers, floats their shortest text; no type
// names, no references, no engine object references (those fields are left out). A null
// record field is written as null and read back as null; an absent optional text is
// written as an empty text.
//
// Reading is all or nothing: a missing key keeps the field's value, unknown keys are
// ignored, and a text that does not parse or holds a value of the wrong kind leaves the
// record exactly as it was and reports why. The serialization hooks of a type run before
// its object is written and after it was read.
class FieldJson {
 public:
  template <class T>
  static std::string ToJson(const T& record, const FieldJsonOptions& options = {},
                            std::string* error = nullptr) {
    const auto [object, type] = Locate(record, options);
    if (type == nullptr) return Unregistered(error);
    std::string out;
    Write(object, *type, options, out, error);
    return out;
  }
  template <class T>
  static bool FromJsonOverwrite(std::string_view text, T& record,
                                const FieldJsonOptions& options = {},
                                std::string* error = nullptr) {
    const auto [object, type] = Locate(record, options);
    if (type == nullptr) {
      Unregistered(error);
      return false;
    }
    return Overwrite(text, const_cast<void*>(object), *type, options, error);
  }
  template <class T>
  static std::optional<T> FromJson(std::string_view text, const FieldJsonOptions& options = {},
                                   std::string* error = nullptr) {
    T record{};
    if (!FromJsonOverwrite(text, record, options, error)) return std::nullopt;
    return record;
  }

  // The same for an object given as its most-derived pointer and registered type.
  static bool Write(const void* object, const TypeInfo& type, const FieldJsonOptions& options,
                    std::string& out, std::string* error);
  static bool Overwrite(std::string_view text, void* object, const TypeInfo& type,
                        const FieldJsonOptions& options, std::string* error);

 private:
  template <class T>
  static std::pair<const void*, const TypeInfo*> Locate(const T& record,
                                                        const FieldJsonOptions& options) {
    const Registry& registry = options.registry ? *options.registry : Registry::Instance();
    if constexpr (std::is_polymorphic_v<T>) {
      return {dynamic_cast<const void*>(&record), registry.Find(std::type_index(typeid(record)))};
    } else {
      return {&record, registry.Find(std::type_index(typeid(T)))};
    }
  }
  static std::string Unregistered(std::string* error);
};

}  // namespace engine
