#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/serial/ConverterCache.h"
#include "engine/serial/ErrorTrail.h"
#include "engine/serial/Json.h"
#include "engine/serial/JsonConverter.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/SerializerSettings.h"

namespace engine {

class MemberInfo;
class Registry;
class TypeDesc;
class TypeInfo;

// One write of the object serializer: the "$id" numbering, the objects being written (for
// loops), the error list. Converters receive it to write sub-values.
class ObjectWriter {
 public:
  explicit ObjectWriter(const SerializerSettings& settings);
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  const SerializerSettings& settings() const { return *settings_; }
  const Registry& registry() const { return *registry_; }

  // Writes a whole value (of `type` at `storage`). False when the root failed; member and
  // element errors the handler marked handled leave those out. Every error is in errors().
  bool WriteRoot(const void* storage, const TypeDesc& type, Json& out);
  bool WriteText(const void* storage, const TypeDesc& type, std::string& out);

  // For converters. A value with the full rules, leaving out converter `skip`; none when
  // it is left out (it leads back into an object being written). Errors are raised.
  std::optional<Json> WriteValue(const void* storage, const TypeDesc& type,
                                 const JsonConverter* skip = nullptr);
  // A class instance or engine object (`object` the most-derived pointer of `type`):
  // {"$ref"} when written before, else "$id", "$type" and its members as the settings say.
  std::optional<Json> WriteInstance(const void* object, const TypeInfo& type,
                                    const TypeInfo* declared);
  // The members of an object, as the member contract allows, into `out`.
  void WriteMembers(Json& out, const void* object, const TypeInfo& type);
  // The converter the settings choose for a type when writing (see ObjectReader).
  const JsonConverter* FindConverter(const JsonType& type,
                                     const JsonConverter* except = nullptr) const;
  // The "$id" an instance got in this write, or empty.
  std::string ReferenceId(const void* object) const;
  // Whether "$type" goes on this object or collection.
  bool WantsTypeName(bool collection, const TypeInfo* declared, const TypeInfo* actual) const;
  // The "$type" text of a collection type.
  std::string CollectionTypeName(const TypeDesc& type) const;

  [[noreturn]] void Fail(const std::string& message) const;
  // For converters' own loops: see ObjectReader::HandleFailure.
  void HandleFailure(std::exception_ptr failure, const TypeInfo* objectType,
                     std::string_view member);

  const std::vector<SerialError>& errors() const { return trail_.errors(); }
  bool aborted() const { return aborted_; }

 private:
  class PathScope;
  class DepthScope;

  const TypeInfo* ActualType(const TypeDesc& type, const void* storage, const void** object);
  std::string KeyText(const TypeDesc& type, const void* key) const;
  std::string ElementTypeName(const TypeDesc& type) const;
  const std::vector<const MemberInfo*>& WrittenMembers(const TypeInfo& type);
  bool Report(const std::string& message, const TypeInfo* objectType, std::string_view member) {
    return trail_.Report(*settings_, message, objectType, member);
  }

  const SerializerSettings* settings_;
  const Registry* registry_;
  const MemberContract* contract_;
  std::unordered_map<const void*, uint64_t> ids_;
  uint64_t nextId_ = 0;
  std::unordered_set<const void*> writing_;
  // Keeps every record written alive, so that no address is reused within one write.
  std::vector<std::shared_ptr<void>> keepAlive_;
  int depth_ = 0;
  int nesting_ = 0;
  ErrorTrail trail_;
  bool aborted_ = false;
  mutable ConverterCache converters_{ConverterCache::Direction::Write};
  std::unordered_map<const TypeInfo*, std::vector<const MemberInfo*>> members_;
};

}  // namespace engine
