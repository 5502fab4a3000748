#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/serial/ConverterCache.h"
#include "engine/serial/ErrorTrail.h"
#include "engine/serial/Json.h"
#include "engine/serial/JsonConverter.h"
#include "engine/serial/JsonInstance.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/SerializerSettings.h"

namespace engine {

class MemberInfo;
class Registry;
class TypeDesc;
class TypeInfo;

// One read of the object serializer: the "$id" table, the error list and the place being
// read. Converters receive it to read sub-values, fill objects and resolve references.
class ObjectReader {
 public:
  explicit ObjectReader(const SerializerSettings& settings);
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  const SerializerSettings& settings() const { return *settings_; }
  const Registry& registry() const { return *registry_; }

  // Reads a whole document into `storage` (of `type`). False when the root could not be
  // read (it reads as nothing: `storage` keeps its value); member and element errors the
  // handler marked handled leave the rest read. Every error is in errors().
  bool ReadText(std::string_view text, const TypeDesc& type, void* storage);
  bool ReadRoot(const Json& json, const TypeDesc& type, void* storage);
  // Fills an existing object (most-derived pointer of registered `type`) from a document.
  bool PopulateText(std::string_view text, void* object, const TypeInfo& type);

  // For converters. Reads a value with the full rules (converters, "$ref", "$type", ...),
  // leaving out converter `skip`; errors are raised as SerialException.
  void ReadValue(const Json& json, const TypeDesc& type, void* storage,
                 const JsonConverter* skip = nullptr);
  // Reads one element on its own: a failure goes to the error handler and the element
  // reads as nothing (false, `storage` unchanged).
  bool TryReadValue(const Json& json, const TypeDesc& type, void* storage);
  // Fills the members of an existing object from the keys of a JSON object; metadata
  // keys are skipped, a failing member goes to the error handler.
  void PopulateObject(const Json& json, void* object, const TypeInfo& type);
  // The converter the settings choose for a type when reading: the first whose CanConvert
  // accepts it (other than `except`), or null when none does or it cannot read.
  const JsonConverter* FindConverter(const JsonType& type,
                                     const JsonConverter* except = nullptr) const;
  // The registered type a "$type" text names; raises an error for anything else.
  const TypeInfo* ResolveType(std::string_view typeName) const;
  // The "$id" table. Registering an id twice is an error.
  void AddReference(const std::string& id, JsonInstance instance);
  const JsonInstance* FindReference(std::string_view id) const;
  // The text of a "$id" or "$ref" value (a string or an integer), or raises an error.
  std::string ReferenceText(const Json& value) const;

  [[noreturn]] void Fail(const std::string& message) const;
  // Hands a failure caught inside a converter's own loop to the error handler: returns
  // when it is handled (skip the entry), gives up the read otherwise.
  void HandleFailure(std::exception_ptr failure, const TypeInfo* objectType,
                     std::string_view member);

  const std::vector<SerialError>& errors() const { return trail_.errors(); }
  // True when an error was not handled and the read gave up.
  bool aborted() const { return aborted_; }

 private:
  class PathScope;

  const TypeInfo* DeclaredType(const TypeDesc& type) const;
  void ReadNull(const TypeDesc& type, void* storage);
  void ReadScalar(const Json& json, const TypeDesc& type, const TypeInfo* declared, void* storage);
  void ReadValueRecord(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                       void* storage);
  void ReadRecord(const Json& json, const TypeDesc& type, const TypeInfo* declared, void* storage,
                  const JsonConverter* skip);
  void ReadObjectRef(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                     void* storage);
  void ReadList(const Json& json, const TypeDesc& type, void* storage);
  void ReadDictionary(const Json& json, const TypeDesc& type, void* storage);
  void ReadKey(std::string_view text, const TypeDesc& type, void* storage) const;
  bool Readable(const MemberInfo& member, const TypeInfo& objectType);
  bool Report(const std::string& message, const TypeInfo* objectType, std::string_view member) {
    return trail_.Report(*settings_, message, objectType, member);
  }
  // After a failed read: empties the record members of every record this read created
  // that the caller cannot reach from the root (its storage, or the populated object), so
  // that records left referring to each other through "$ref" are freed.
  void ReleaseCreated(const std::unordered_set<const void*>& reachable);

  const SerializerSettings* settings_;
  const Registry* registry_;
  const MemberContract* contract_;
  std::unordered_map<std::string, JsonInstance> references_;
  std::vector<JsonInstance> created_;
  ErrorTrail trail_;
  int nesting_ = 0;
  bool aborted_ = false;
  mutable ConverterCache converters_{ConverterCache::Direction::Read};
  struct MemberKeyHash {
    size_t operator()(const std::pair<const MemberInfo*, const TypeInfo*>& k) const {
      return std::hash<const void*>{}(k.first) * 31 + std::hash<const void*>{}(k.second);
    }
  };
  std::unordered_map<std::pair<const MemberInfo*, const TypeInfo*>, bool, MemberKeyHash> readable_;
};

}  // namespace engine
