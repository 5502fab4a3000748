#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/serial/SerializerSettings.h"

namespace engine {

// The outcome of a write: the text (empty when the write failed) and every error met.
struct JsonWriteResult {
  bool ok = false;
  std::string text;
  std::vector<SerialError> errors;
};

// The outcome of a read: the value (none when the document as a whole could not be read)
// and every error met, including those of members that were skipped.
template <class T>
struct JsonReadResult {
  std::optional<T> value;
  std::vector<SerialError> errors;
  bool ok() const { return value.has_value(); }
};

// The object serializer: registered types to and from JSON with polymorphic type names,
// "$id"/"$ref" object references, "$values" collections, custom converters, a member
// contract, an error handler and a depth limit, all as its settings say. Never throws.
class ObjectSerializer {
 public:
  ObjectSerializer() : settings_(std::make_shared<SerializerSettings>()) {}
  explicit ObjectSerializer(std::shared_ptr<const SerializerSettings> settings)
      : settings_(std::move(settings)) {}

  const SerializerSettings& settings() const { return *settings_; }

  // Any value TypeOf<T> describes: a record (std::shared_ptr<T>), a struct, a list, ...
  template <class T>
  JsonWriteResult Serialize(const T& value) const {
    return SerializeValue(&value, TypeOf<T>());
  }
  JsonWriteResult SerializeValue(const void* storage, const TypeDesc& type) const;

  template <class T>
  JsonReadResult<T> Deserialize(std::string_view text) const {
    JsonReadResult<T> result;
    T value{};
    ObjectReader reader(*settings_);
    if (reader.ReadText(text, TypeOf<T>(), &value)) result.value = std::move(value);
    result.errors = reader.errors();
    return result;
  }

  // Reads a document into an existing object: members absent from the text keep their
  // values. `target` is an object of a registered class or struct (its dynamic type is
  // used), or any other value TypeOf describes (a std::shared_ptr record is filled in
  // place when the document's type fits it). False when the document could not be read.
  template <class T>
  bool Populate(std::string_view text, T& target,
                std::vector<SerialError>* errors = nullptr) const {
    ObjectReader reader(*settings_);
    bool ok = false;
    const TypeInfo* type = nullptr;
    void* object = &target;
    if constexpr (std::is_class_v<T>) {
      if constexpr (std::is_polymorphic_v<T>) {
        type = settings_->types().Find(std::type_index(typeid(target)));
        object = dynamic_cast<void*>(&target);
      } else {
        type = settings_->types().Find(std::type_index(typeid(T)));
      }
    }
    if (type != nullptr &&
        (type->isClassRecord() || type->isValueRecord() || type->isEngineObject())) {
      ok = reader.PopulateText(text, object, *type);
    } else {
      ok = reader.ReadText(text, TypeOf<T>(), &target);
    }
    if (errors) *errors = reader.errors();
    return ok;
  }

 private:
  std::shared_ptr<const SerializerSettings> settings_;
};

}  // namespace engine
