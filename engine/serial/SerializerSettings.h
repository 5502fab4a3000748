#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/serial/JsonConverter.h"
#include "engine/serial/MemberContract.h"
#include "engine/serial/SerialError.h"

namespace engine {

class Registry;

// When "$type" is written. Reading honours "$type" whenever it is not None.
enum class TypeNameHandling : uint8_t {
  None,     // never written; "$type" keys are ordinary unknown keys when read
  Objects,  // on every object (class records, value records, engine objects, dictionaries)
  Arrays,   // on every collection ({"$type", "$values"})
  All,      // on objects and collections
  Auto,     // on objects whose type differs from the declared type
};

enum class NullValueHandling : uint8_t {
  Include,  // null members are written as null and read as null
  Ignore,   // null members are omitted when writing and left alone when reading
};

enum class ReferenceLoopHandling : uint8_t {
  Ignore,  // a member leading back into an object being written is omitted
  Error,   // it is an error
};

enum class MissingMemberHandling : uint8_t {
  Ignore,  // document keys without a member are skipped
  Error,   // they are errors
};

// Settings of the object serializer, built once per use and shared (read-only) by every
// read and write under it.
struct SerializerSettings {
  // The registry types are resolved in (null: the process registry).
  const Registry* registry = nullptr;
  TypeNameHandling typeNameHandling = TypeNameHandling::None;
  // "$id" on every class instance written, {"$ref"} for instances written before.
  bool preserveReferences = false;
  NullValueHandling nullValueHandling = NullValueHandling::Include;
  ReferenceLoopHandling referenceLoopHandling = ReferenceLoopHandling::Ignore;
  MissingMemberHandling missingMemberHandling = MissingMemberHandling::Ignore;
  // Document keys match members exactly, then ignoring ASCII case.
  bool matchMembersIgnoringCase = true;
  // Deepest nesting of objects and arrays read or written; deeper is an error.
  int maxDepth = 64;
  // Written text: compact (negative) or indented by this many spaces.
  int indent = -1;
  // In order: the first converter that can convert a type is used.
  std::vector<std::shared_ptr<const JsonConverter>> converters;
  // Which members are written and read (null: the default contract).
  std::shared_ptr<const MemberContract> contract;
  // Called for every error; true marks it handled (the failing member or element is
  // skipped and the work goes on), false gives up the whole read or write. Null: every
  // error is handled.
  std::function<bool(const SerialError& error)> errorHandler;

  const Registry& types() const;
  const MemberContract& memberContract() const;
};

}  // namespace engine
