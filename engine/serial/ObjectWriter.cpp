/*
 * Turns a value described by a TypeDesc into a Json tree, and on request into text. WriteRoot
 * enters WriteValue, which uses a converter or switches on the kind; instances go on through
 * WriteInstance and WriteMembers, which calls WriteValue again for member values. Errors travel as
 * exceptions to the nearest element, entry or member loop, where HandleFailure either lets the
 * loop go on or throws AbortWrite to unwind to WriteRoot. Ids and kept records belong to the
 * writer and are not reset by WriteRoot, so a second root continues the same numbering.
 */
#include "engine/serial/ObjectWriter.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// Thrown after the handler refused an error. It carries no message because the error is already
// reported, and it does not derive from std::exception, so a catch for ordinary errors does not
// take it for one.
struct AbortWrite {};

bool IsNullValue(const TypeDesc& type, const void* storage) {
  switch (type.kind()) {
    case TypeKind::SharedRecord:
      return !type.GetRecord(storage).object;
    case TypeKind::ObjectRef:
      return type.GetObject(storage) == nullptr;
    case TypeKind::Optional:
      return !type.HasValue(storage);
    default:
      return false;
  }
}

}  // namespace

class ObjectWriter::PathScope : public DocumentPath::Step {
 public:
  // Named steps pass their key with index -1; list elements pass an empty key with their index.
  PathScope(ObjectWriter& writer, std::string_view key, int64_t index)
      : Step(writer.trail_.path, key, index) {}
};

// Counts the containers being written; past the settings' depth the write fails.
class ObjectWriter::DepthScope {
 public:
  DepthScope(ObjectWriter& writer, int levels) : writer_(writer), levels_(levels) {
    writer_.depth_ += levels_;
    if (writer_.depth_ > writer_.settings_->maxDepth) {
      // The destructor does not run when the constructor throws, so the levels are taken back
      // before Fail; otherwise later siblings would start out too deep.
      writer_.depth_ -= levels_;
      writer_.Fail("the value nests deeper than " + std::to_string(writer_.settings_->maxDepth) +
                   " levels");
    }
  }
  ~DepthScope() { writer_.depth_ -= levels_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  ObjectWriter& writer_;
  int levels_;
};

// Only pointers are kept, so the settings must outlive the writer.
ObjectWriter::ObjectWriter(const SerializerSettings& settings)
    : settings_(&settings), registry_(&settings.types()), contract_(&settings.memberContract()) {}

bool ObjectWriter::WriteRoot(const void* storage, const TypeDesc& type, Json& out) {
  try {
    std::optional<Json> json = WriteValue(storage, type);
    out = json ? std::move(*json) : Json();
    return true;
  } catch (const AbortWrite&) {
    aborted_ = true;
  } catch (const std::exception& e) {
    // An error that reaches the root fails the write even if the handler accepts it; the answer
    // only decides whether aborted_ is set.
    if (!Report(e.what(), nullptr, {})) aborted_ = true;
  }
  out = Json();
  return false;
}

bool ObjectWriter::WriteText(const void* storage, const TypeDesc& type, std::string& out) {
  Json json;
  if (!WriteRoot(storage, type, json)) {
    out.clear();
    return false;
  }
  out = DumpJson(json, settings_->indent);
  return true;
}

void ObjectWriter::Fail(const std::string& message) const {
  throw SerialException(message);
}

const JsonConverter* ObjectWriter::FindConverter(const JsonType& type,
                                                 const JsonConverter* except) const {
  return converters_.Find(settings_->converters, type, except);
}

// Only WriteInstance fills ids_, and only under preserveReferences, so without that setting the
// result is empty for every object.
std::string ObjectWriter::ReferenceId(const void* object) const {
  auto it = ids_.find(object);
  return it == ids_.end() ? std::string() : std::to_string(it->second);
}

bool ObjectWriter::WantsTypeName(bool collection, const TypeInfo* declared,
                                 const TypeInfo* actual) const {
  switch (settings_->typeNameHandling) {
    case TypeNameHandling::None:
      return false;
    case TypeNameHandling::Objects:
      return !collection;
    case TypeNameHandling::Arrays:
      return collection;
    case TypeNameHandling::All:
      return true;
    case TypeNameHandling::Auto:
      // Compares registry entries by address. A dictionary passes null for both and gets no name
      // here, while an instance whose declared type is unregistered compares null with its actual
      // type and does get one.
      return !collection && declared != actual;
  }
  return false;
}

// Finds the registered dynamic type and, for records and engine objects, sets `object` to the
// instance. Those two raise when unregistered; enums and value records may yield null, which the
// caller must check. The storage must not hold null.
const TypeInfo* ObjectWriter::ActualType(const TypeDesc& type, const void* storage,
                                         const void** object) {
  switch (type.kind()) {
    case TypeKind::SharedRecord: {
      DynamicRecord record = type.GetRecord(storage);
      const TypeInfo* info = registry_->Find(record.type);
      if (info == nullptr)
        Fail(std::string("record type ") + record.type.name() + " is not registered");
      *object = record.object.get();
      // The raw address is taken first because the move empties record.object. ids_ and writing_
      // compare addresses, so a record freed midway could lend its address to another, which would
      // then pass for the first.
      keepAlive_.push_back(std::move(record.object));
      return info;
    }
    case TypeKind::ObjectRef: {
      // typeid on the dereferenced pointer gives the dynamic type, and the cast to a void pointer
      // gives the start of the most-derived object, so one instance has one address whichever base
      // it is reached through.
      Object* target = type.GetObject(storage);
      const TypeInfo* info = registry_->Find(std::type_index(typeid(*target)));
      if (info == nullptr) {
        Fail(std::string("engine object type ") + typeid(*target).name() + " is not registered");
      }
      *object = dynamic_cast<const void*>(target);
      return info;
    }
    case TypeKind::Enum:
    case TypeKind::ValueRecord:
      return registry_->Find(type.targetType());
    default:
      return nullptr;
  }
}

std::optional<Json> ObjectWriter::WriteValue(const void* storage, const TypeDesc& type,
                                             const JsonConverter* skip) {
  // Bounds the recursion also where converters hand one value back and forth.
  struct Nesting {
    int& n;
    ~Nesting() { --n; }
  } nesting{++nesting_};
  // Counts every nested call, including converters and optionals that open no container and so
  // escape DepthScope. With maxDepth 64 the limit is 4 * 64 + 16 = 272 calls.
  if (nesting_ > 4 * settings_->maxDepth + 16)
    Fail("values nest too deep (converters calling each other?)");
  // Must come before ActualType, which dereferences the engine object. It also means that
  // converters are not asked about null values.
  if (IsNullValue(type, storage)) return Json();
  const void* object = nullptr;
  const TypeInfo* actual = ActualType(type, storage, &object);
  // Converters come before the built-in rules for all kinds. A converter that wants the default
  // form of its own value passes itself as `skip`; without that it would be chosen again and
  // recurse.
  if (const JsonConverter* converter = FindConverter({&type, actual}, skip)) {
    return converter->Write(*this, storage, {&type, actual});
  }
  const TypeKind kind = type.kind();
  switch (kind) {
    case TypeKind::Bool:
      return Json(type.GetBool(storage));
    case TypeKind::Float:
      return FloatToJson(static_cast<float>(type.GetNumber(storage)));
    case TypeKind::Double:
      return DoubleToJson(type.GetNumber(storage));
    case TypeKind::String:
      return Json(type.GetString(storage));
    case TypeKind::Enum:
      return Json(type.GetInt(storage));
    case TypeKind::Guid:
      return Json(type.GetText(storage));
    case TypeKind::ValueRecord: {
      if (actual == nullptr) {
        Fail(std::string("value type ") + type.cppType().name() + " is not registered");
      }
      DepthScope depth(*this, 1);
      Json out = Json::object();
      // A value record cannot differ from its declared type, so the same type is passed twice and
      // Auto writes no name.
      if (WantsTypeName(false, actual, actual)) out[kTypeKey] = actual->qualifiedName();
      WriteMembers(out, storage, *actual);
      return out;
    }
    case TypeKind::SharedRecord:
    case TypeKind::ObjectRef:
      return WriteInstance(object, *actual, registry_->Find(type.targetType()));
    case TypeKind::List: {
      const bool wrapped = WantsTypeName(true, nullptr, nullptr);
      // A wrapped list opens an object and an array inside it, hence two levels.
      DepthScope depth(*this, wrapped ? 2 : 1);
      Json array = Json::array();
      const TypeDesc& element = *type.element();
      int64_t index = 0;
      ForEachElement(type, storage, [&](const void* item) {
        // The index counts source elements, not written ones: if element 1 of three is left out,
        // the last is still reported as index 2 though it lands at position 1. The scope sits
        // outside the try so that it is still in place when the catch block reports.
        PathScope scope(*this, {}, index++);
        try {
          std::optional<Json> json = WriteValue(item, element);
          if (json) array.push_back(std::move(*json));
        } catch (...) {
          HandleFailure(std::current_exception(), nullptr, {});
        }
      });
      if (!wrapped) return array;
      Json out = Json::object();
      out[kTypeKey] = CollectionTypeName(type);
      out[kValuesKey] = std::move(array);
      return out;
    }
    case TypeKind::Dictionary: {
      DepthScope depth(*this, 1);
      Json out = Json::object();
      if (WantsTypeName(false, nullptr, nullptr)) out[kTypeKey] = CollectionTypeName(type);
      const TypeDesc& element = *type.element();
      ForEachEntry(type, storage, [&](const void* key, const void* value) {
        // The key is converted outside the try, so a key kind that KeyText refuses fails the
        // dictionary as a whole, not one entry.
        std::string name = KeyText(*type.key(), key);
        PathScope scope(*this, name, -1);
        try {
          std::optional<Json> json = WriteValue(value, element);
          if (json) out[name] = std::move(*json);
        } catch (...) {
          HandleFailure(std::current_exception(), nullptr, name);
        }
      });
      return out;
    }
    case TypeKind::Optional:
      return WriteValue(type.Value(storage), *type.element());
    default:
      if (IsIntegerKind(kind)) return Json(type.GetInt(storage));
      Fail(std::string("cannot write a ") + TypeKindName(kind));
  }
}

std::optional<Json> ObjectWriter::WriteInstance(const void* object, const TypeInfo& type,
                                                const TypeInfo* declared) {
  // Checked before the loop test: an instance gets its id before its members are written, so with
  // references preserved a loop ends in a "$ref" and referenceLoopHandling does not come into
  // play.
  if (settings_->preserveReferences) {
    auto id = ids_.find(object);
    if (id != ids_.end()) {
      Json ref = Json::object();
      ref[kRefKey] = std::to_string(id->second);
      return ref;
    }
  }
  // Only instances still open count as loops. One reached twice side by side is written out in
  // full both times when references are not preserved.
  if (writing_.count(object) != 0) {
    if (settings_->referenceLoopHandling == ReferenceLoopHandling::Error) {
      Fail("a reference loop leads back to a '" + type.fullName() + "' being written");
    }
    return std::nullopt;
  }
  // Taken before the object is marked, so a depth failure leaves neither a loop mark nor an id
  // behind.
  DepthScope depth(*this, 1);
  writing_.insert(object);
  struct Unmark {
    std::unordered_set<const void*>& set;
    const void* object;
    ~Unmark() { set.erase(object); }
  } unmark{writing_, object};
  Json out = Json::object();
  if (settings_->preserveReferences) {
    ids_.emplace(object, ++nextId_);
    out[kIdKey] = std::to_string(nextId_);
  }
  if (WantsTypeName(false, declared, &type)) out[kTypeKey] = type.qualifiedName();
  WriteMembers(out, object, type);
  return out;
}

// Asks the contract once per type and writer. The returned reference stays valid while nested
// writes add other types, because unordered_map does not move its elements on a rehash;
// WriteMembers iterates over it during such writes.
const std::vector<const MemberInfo*>& ObjectWriter::WrittenMembers(const TypeInfo& type) {
  auto it = members_.find(&type);
  if (it != members_.end()) return it->second;
  std::vector<const MemberInfo*> members;
  for (const MemberInfo* m : type.members()) {
    if (contract_->ShouldWrite(*m, type)) members.push_back(m);
  }
  return members_.emplace(&type, std::move(members)).first->second;
}

void ObjectWriter::WriteMembers(Json& out, const void* object, const TypeInfo& type) {
  // The type's own before-writing step (a dictionary copying itself into its lists).
  try {
    // Has to run before members are read, since it may change them. If it fails and the handler
    // accepts the error, the members are still written as they stand.
    type.RunBeforeSerialize(const_cast<void*>(object));
  } catch (...) {
    HandleFailure(std::current_exception(), &type, {});
  }
  // A member is read through a pointer to the class that declares it, which may differ from the
  // object's address. The upcasts are done once per level here and then looked up for each member.
  std::vector<std::pair<const TypeInfo*, const void*>> levels;
  for (const TypeInfo* level : type.hierarchy()) {
    levels.emplace_back(level, type.UpcastTo(object, *level));
  }
  const bool ignoreNulls = settings_->nullValueHandling == NullValueHandling::Ignore;
  for (const MemberInfo* member : WrittenMembers(type)) {
    const void* self = nullptr;
    if (!member->isStatic()) {
      for (const auto& [level, pointer] : levels) {
        if (level == &member->declaringType()) self = pointer;
      }
    }
    PathScope scope(*this, member->name(), -1);
    try {
      member->Read(self, [&](const void* value) {
        // Nulls are settled here because WriteValue would return a JSON null, which could not be
        // told from a value to be omitted under Ignore.
        if (IsNullValue(member->type(), value)) {
          if (!ignoreNulls) out[member->name()] = nullptr;
          return;
        }
        std::optional<Json> json = WriteValue(value, member->type());
        if (json) out[member->name()] = std::move(*json);
      });
    } catch (...) {
      HandleFailure(std::current_exception(), &type, member->name());
    }
  }
}

// JSON object keys are strings, so scalar keys become text. An enum key uses FormatEnum when its
// type is registered, although an enum value is written as a number.
std::string ObjectWriter::KeyText(const TypeDesc& type, const void* key) const {
  const TypeKind kind = type.kind();
  if (kind == TypeKind::String) return type.GetString(key);
  if (IsIntegerKind(kind)) return std::to_string(type.GetInt(key));
  if (kind == TypeKind::Enum) {
    const TypeInfo* info = registry_->Find(type.targetType());
    return info ? info->FormatEnum(type.GetInt(key)) : std::to_string(type.GetInt(key));
  }
  if (kind == TypeKind::Guid) return type.GetText(key);
  if (kind == TypeKind::Bool) return type.GetBool(key) ? "true" : "false";
  if (IsFloatKind(kind)) return FloatToJson(static_cast<float>(type.GetNumber(key))).dump();
  Fail(std::string("a ") + TypeKindName(kind) + " cannot be a dictionary key");
}

// Recurses with CollectionTypeName until it meets a type that is not a container, so a list of
// lists yields one bracketed name inside another.
std::string ObjectWriter::ElementTypeName(const TypeDesc& type) const {
  switch (type.kind()) {
    case TypeKind::List:
    case TypeKind::Dictionary:
      return CollectionTypeName(type);
    case TypeKind::Optional:
      return "engine.Optional`1[[" + ElementTypeName(*type.element()) + "]], engine";
    case TypeKind::Enum:
    case TypeKind::ValueRecord:
    case TypeKind::SharedRecord:
    case TypeKind::ObjectRef:
      if (const TypeInfo* info = registry_->Find(type.targetType())) return info->qualifiedName();
      return type.targetType().name();
    default:
      return TypeKindName(type.kind());
  }
}

std::string ObjectWriter::CollectionTypeName(const TypeDesc& type) const {
  if (type.kind() == TypeKind::Dictionary) {
    return "engine.Dictionary`2[[" + ElementTypeName(*type.key()) + "],[" +
           ElementTypeName(*type.element()) + "]], engine";
  }
  return "engine.List`1[[" + ElementTypeName(*type.element()) + "]], engine";
}

// Call it from a catch block in a loop over members or elements: returning means skip this one and
// go on.
void ObjectWriter::HandleFailure(std::exception_ptr failure, const TypeInfo* objectType,
                                 std::string_view member) {
  try {
    // Rethrown only to tell the kinds apart. AbortWrite passes straight on, so that one refused
    // error is not reported again at each enclosing level.
    std::rethrow_exception(failure);
  } catch (const AbortWrite&) {
    throw;
  } catch (...) {
  }
  if (!Report(ErrorTrail::MessageOf(failure), objectType, member)) throw AbortWrite{};
}

}  // namespace engine
