/*
 * Turns JSON into typed storage by following type descriptions. ReadText and PopulateText parse,
 * then enter a recursion: ReadValue picks a converter or a reader by kind, and records go through
 * PopulateObject, which calls ReadValue again for member values. The levels share one id table,
 * one list of created records and one error trail. A failure travels as an exception to the
 * nearest list item, dictionary entry or member, where HandleFailure either lets the loop go on
 * without it or throws AbortRead to end the read. Ids are registered as the read proceeds, so a
 * reference finds only earlier ones.
 */
#include "engine/serial/ObjectReader.h"

#include <charconv>
#include <utility>

#include "engine/core/Object.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeName.h"
#include "engine/serial/RecordGraph.h"

namespace engine {

namespace {

// Raised once an error was not handled: the read gives up without asking again.
struct AbortRead {};

const char* JsonKindName(const Json& json) {
  if (IsTooDeep(json)) return "nesting too deep";
  return json.type_name();
}

// The most-derived pointer of each type in an object's chain, so that every member is
// read through its declaring type.
class Levels {
 public:
  // The upcasts are worked out once per object here, not once per key, since several keys often
  // share a declaring type.
  Levels(void* object, const TypeInfo& type) {
    for (const TypeInfo* level : type.hierarchy()) {
      levels_.emplace_back(level, type.UpcastTo(object, *level));
    }
  }
  // Types are compared by address, so `declaring` must be the same TypeInfo the hierarchy lists. A
  // type outside the chain gives null.
  void* For(const TypeInfo& declaring) const {
    for (const auto& [type, pointer] : levels_) {
      if (type == &declaring) return pointer;
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<const TypeInfo*, void*>> levels_;
};

}  // namespace

JsonInstance JsonInstance::Record(std::shared_ptr<void> record, const TypeInfo& type) {
  JsonInstance instance;
  // The raw pointer has to be taken before the move below, which leaves `record` empty.
  instance.pointer = record.get();
  instance.record = std::move(record);
  instance.type = &type;
  return instance;
}

JsonInstance JsonInstance::EngineObject(Object& object, const Registry& registry) {
  JsonInstance instance;
  // typeid on the reference gives the dynamic type, so a derived object is looked up as itself and
  // not as Object.
  const TypeInfo* type = registry.Find(std::type_index(typeid(object)));
  if (type == nullptr) return instance;
  instance.object = &object;
  // The cast to void* yields the start of the whole object, which can differ from &object when
  // Object is not its first base.
  instance.pointer = dynamic_cast<void*>(&object);
  instance.type = type;
  return instance;
}

class ObjectReader::PathScope : public DocumentPath::Step {
 public:
  PathScope(ObjectReader& reader, std::string_view key, int64_t index)
      : Step(reader.trail_.path, key, index) {}
};

// Only addresses are kept, so the settings, with their registry and contract, must outlive the
// reader.
ObjectReader::ObjectReader(const SerializerSettings& settings)
    : settings_(&settings), registry_(&settings.types()), contract_(&settings.memberContract()) {}

// Returns false on a parse error even when the handler marks it handled; aborted_ is what tells
// the two cases apart. `storage` is not touched in either.
bool ObjectReader::ReadText(std::string_view text, const TypeDesc& type, void* storage) {
  Json json;
  std::string error;
  if (!ParseJson(text, settings_->maxDepth, json, &error)) {
    if (!Report(error, nullptr, {})) aborted_ = true;
    return false;
  }
  return ReadRoot(json, type, storage);
}

// Success is the one path that moves the box into `storage` and forgets the created records. Both
// kinds of failure fall through to the cleanup at the end.
bool ObjectReader::ReadRoot(const Json& json, const TypeDesc& type, void* storage) {
  try {
    // Read into a copy: a root that fails reads as nothing and leaves `storage` alone.
    std::any box = type.Box(storage);
    ReadValue(json, type, type.AddressIn(box));
    type.Move(storage, type.AddressIn(box));
    created_.clear();
    return true;
  } catch (const AbortRead&) {
    // HandleFailure reported the error before it threw this, so only the flag is left to set.
    aborted_ = true;
  } catch (const std::exception& e) {
    if (!Report(e.what(), nullptr, {})) aborted_ = true;
  }
  std::unordered_set<const void*> reachable;
  // The walk over the records still held by `storage` is needed only if this read created some
  // that might have to be emptied.
  if (!created_.empty()) CollectRecords(*registry_, storage, type, reachable);
  ReleaseCreated(reachable);
  return false;
}

// Works on a local list that owns every created record until the loop ends. With two records that
// refer to each other, emptying the first drops its hold on the second, which must still be alive
// for its own turn.
void ObjectReader::ReleaseCreated(const std::unordered_set<const void*>& reachable) {
  std::vector<JsonInstance> created = std::move(created_);
  created_.clear();
  for (JsonInstance& instance : created) {
    if (reachable.count(instance.pointer) == 0) {
      EmptyRecordMembers(*registry_, instance.pointer, *instance.type);
    }
  }
}

// Unlike ReadRoot this fills the object directly and not a copy, so members read before a failure
// keep their new values. A document that is no object is raised inside the try and so takes the
// same reporting path as other errors.
bool ObjectReader::PopulateText(std::string_view text, void* object, const TypeInfo& type) {
  Json json;
  std::string error;
  if (!ParseJson(text, settings_->maxDepth, json, &error)) {
    if (!Report(error, &type, {})) aborted_ = true;
    return false;
  }
  try {
    if (IsTooDeep(json) || !json.is_object()) {
      Fail("a document of '" + type.fullName() + "' must be an object, not " + JsonKindName(json));
    }
    PopulateObject(json, object, type);
    created_.clear();
    return true;
  } catch (const AbortRead&) {
    aborted_ = true;
  } catch (const std::exception& e) {
    if (!Report(e.what(), &type, {})) aborted_ = true;
  }
  // Records already placed in the existing object stay (as read so far).
  std::unordered_set<const void*> reachable;
  if (!created_.empty()) CollectRecordsOf(*registry_, object, type, reachable);
  ReleaseCreated(reachable);
  return false;
}

void ObjectReader::Fail(const std::string& message) const {
  throw SerialException(message);
}

// A return of false means the failure was handled. An unhandled one leaves as AbortRead, which a
// calling converter has to let through.
bool ObjectReader::TryReadValue(const Json& json, const TypeDesc& type, void* storage) {
  try {
    // Read into a copy so that a failure leaves the storage as it was.
    std::any box = type.Box(storage);
    ReadValue(json, type, type.AddressIn(box));
    type.Move(storage, type.AddressIn(box));
    return true;
  } catch (...) {
    HandleFailure(std::current_exception(), nullptr, {});
  }
  return false;
}

// Null has two meanings here: the kind has no registered type, or the type was never registered.
// The record readers turn the second into an error.
const TypeInfo* ObjectReader::DeclaredType(const TypeDesc& type) const {
  switch (type.kind()) {
    case TypeKind::Enum:
    case TypeKind::ValueRecord:
    case TypeKind::SharedRecord:
    case TypeKind::ObjectRef:
      return registry_->Find(type.targetType());
    default:
      return nullptr;
  }
}

const JsonConverter* ObjectReader::FindConverter(const JsonType& type,
                                                 const JsonConverter* except) const {
  return converters_.Find(settings_->converters, type, except);
}

const TypeInfo* ObjectReader::ResolveType(std::string_view typeName) const {
  const TypeInfo* type = registry_->Find(typeName);
  if (type == nullptr) Fail("type '" + std::string(typeName) + "' is not registered");
  return type;
}

void ObjectReader::AddReference(const std::string& id, JsonInstance instance) {
  // emplace leaves the first instance in place when the id is taken, and its false result becomes
  // the error.
  if (!references_.emplace(id, std::move(instance)).second) {
    Fail("the id '" + id + "' is used twice");
  }
}

const JsonInstance* ObjectReader::FindReference(std::string_view id) const {
  auto it = references_.find(std::string(id));
  return it == references_.end() ? nullptr : &it->second;
}

// An integer is turned into its digits, so 7 and "7" name the same table entry. Fractions and
// other kinds are refused.
std::string ObjectReader::ReferenceText(const Json& value) const {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return value.dump();
  Fail(std::string("a reference id is a text, not ") + JsonKindName(value));
}

void ObjectReader::ReadValue(const Json& json, const TypeDesc& type, void* storage,
                             const JsonConverter* skip) {
  // Bounds the recursion also where converters hand one value back and forth.
  struct Nesting {
    int& n;
    ~Nesting() { --n; }
  } nesting{++nesting_};
  // Counts ReadValue calls, not JSON levels: an optional, for example, uses two calls for one
  // value. With a maxDepth of 64 the limit is 4 * 64 + 16 = 272, and the 273rd nested call fails.
  // The destructor above lowers the count on exceptions too.
  if (nesting_ > 4 * settings_->maxDepth + 16)
    Fail("values nest too deep (converters calling each other?)");
  if (IsTooDeep(json)) {
    Fail("the document nests deeper than " + std::to_string(settings_->maxDepth) + " levels");
  }
  const TypeInfo* declared = DeclaredType(type);
  // Converters come before the null check, so one that accepts the type also receives null and has
  // to deal with it.
  if (const JsonConverter* converter = FindConverter({&type, declared}, skip)) {
    converter->Read(*this, json, {&type, declared}, storage);
    return;
  }
  if (json.is_null()) {
    ReadNull(type, storage);
    return;
  }
  switch (type.kind()) {
    case TypeKind::ValueRecord:
      ReadValueRecord(json, type, declared, storage);
      return;
    case TypeKind::SharedRecord:
      ReadRecord(json, type, declared, storage, skip);
      return;
    case TypeKind::ObjectRef:
      ReadObjectRef(json, type, declared, storage);
      return;
    case TypeKind::List:
      ReadList(json, type, storage);
      return;
    case TypeKind::Dictionary:
      ReadDictionary(json, type, storage);
      return;
    case TypeKind::Optional: {
      const TypeDesc& element = *type.element();
      // The element starts from its default, not from the value the optional holds now. Emplace
      // runs only after the element was read, so a failure leaves the optional as it was.
      std::any box = element.MakeDefault();
      ReadValue(json, element, element.AddressIn(box));
      element.Move(type.Emplace(storage), element.AddressIn(box));
      return;
    }
    default:
      ReadScalar(json, type, declared, storage);
      return;
  }
}

// Null empties whatever has an empty state: references, optionals, texts and containers. For the
// remaining kinds, such as numbers, booleans and value records, it is an error and not a zero.
void ObjectReader::ReadNull(const TypeDesc& type, void* storage) {
  switch (type.kind()) {
    case TypeKind::SharedRecord:
      type.ResetRecord(storage);
      return;
    case TypeKind::ObjectRef:
      type.SetObject(storage, nullptr);
      return;
    case TypeKind::Optional:
      type.Reset(storage);
      return;
    case TypeKind::String:
      type.SetString(storage, std::string());
      return;
    case TypeKind::List:
    case TypeKind::Dictionary:
      type.Clear(storage);
      return;
    default:
      Fail(std::string("null cannot be read as a ") + TypeKindName(type.kind()));
  }
}

void ObjectReader::ReadScalar(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                              void* storage) {
  const TypeKind kind = type.kind();
  // Besides true and false this takes the same words as text in any case, and integers, where 0 is
  // false and 2 is true. Other texts and fractions such as 1.0 drop through to the error.
  if (kind == TypeKind::Bool) {
    if (json.is_boolean()) {
      type.SetBool(storage, json.get<bool>());
      return;
    }
    if (json.is_string()) {
      const std::string& text = json.get_ref<const std::string&>();
      if (EqualsIgnoreCase(text, "true") || EqualsIgnoreCase(text, "false")) {
        type.SetBool(storage, EqualsIgnoreCase(text, "true"));
        return;
      }
    } else if (json.is_number_integer()) {
      type.SetBool(storage, json.get<int64_t>() != 0);
      return;
    }
    Fail(std::string("expected a boolean, not ") + JsonKindName(json));
  }
  if (IsIntegerKind(kind) || kind == TypeKind::Enum) {
    // A text for an enum is settled here and never reaches the integer path. An unregistered enum
    // has no names to parse, so its texts fail while plain numbers can still be read below.
    if (kind == TypeKind::Enum && json.is_string()) {
      std::optional<int64_t> value =
          declared ? declared->ParseEnum(json.get_ref<const std::string&>()) : std::nullopt;
      if (!value) Fail("'" + json.get<std::string>() + "' is not a value of this enum");
      if (!type.SetInt(storage, *value)) Fail("enum value out of range");
      return;
    }
    std::optional<int64_t> value = JsonToInteger(json, /*lenient=*/true);
    if (!value) {
      Fail(std::string("expected an integer for a ") + TypeKindName(kind) + ", not " +
           (json.is_number() ? json.dump() : JsonKindName(json)));
    }
    if (!type.SetInt(storage, *value)) {
      Fail(std::to_string(*value) + " is out of range for a " + TypeKindName(kind));
    }
    return;
  }
  if (IsFloatKind(kind)) {
    std::optional<double> value = JsonToNumber(json, /*lenient=*/true);
    if (!value) Fail(std::string("expected a number, not ") + JsonKindName(json));
    if (!type.SetNumber(storage, *value)) {
      Fail(json.dump() + " is out of range for a " + TypeKindName(kind));
    }
    return;
  }
  if (kind == TypeKind::String) {
    if (json.is_string()) {
      type.SetString(storage, json.get<std::string>());
    } else if (json.is_number() || json.is_boolean()) {
      // Numbers and booleans are kept as their JSON text: 12 becomes "12" and true becomes "true".
      type.SetString(storage, json.dump());
    } else {
      Fail(std::string("expected a text, not ") + JsonKindName(json));
    }
    return;
  }
  if (kind == TypeKind::Guid) {
    if (!json.is_string() || !type.SetText(storage, json.get_ref<const std::string&>())) {
      Fail("expected a GUID text, not " + json.dump());
    }
    return;
  }
  Fail(std::string("cannot read a ") + TypeKindName(kind));
}

void ObjectReader::ReadValueRecord(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                                   void* storage) {
  if (declared == nullptr)
    Fail(std::string("type ") + type.cppType().name() + " is not registered");
  if (!json.is_object()) {
    Fail("expected an object for '" + declared->fullName() + "', not " + JsonKindName(json));
  }
  // Absent members keep the existing value; the result is stored only when read whole.
  std::any box = type.Box(storage);
  // The declared type is used as it is: a "$type" key is not consulted for a value record, because
  // its storage has a fixed type.
  PopulateObject(json, type.AddressIn(box), *declared);
  type.Move(storage, type.AddressIn(box));
}

void ObjectReader::ReadRecord(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                              void* storage, const JsonConverter* skip) {
  if (declared == nullptr) {
    Fail(std::string("record type ") + type.targetType().name() + " is not registered");
  }
  if (!json.is_object()) {
    Fail("expected an object for '" + declared->fullName() + "', not " + JsonKindName(json));
  }
  auto ref = json.find(kRefKey);
  if (ref != json.end()) {
    const JsonInstance* target = FindReference(ReferenceText(*ref));
    if (target == nullptr) {
      // A reference to an id not (yet) read reads as null.
      type.ResetRecord(storage);
      return;
    }
    if (!target->record) Fail("the reference names an engine object, not a record");
    std::string error;
    // The record is shared with the earlier place, not copied. SetRecord refuses one whose type
    // does not fit this storage, and its text becomes the error.
    if (!type.SetRecord(storage, target->record, *target->type, &error)) Fail(error);
    return;
  }
  const TypeInfo* actual = declared;
  if (settings_->typeNameHandling != TypeNameHandling::None) {
    auto typeName = json.find(kTypeKey);
    if (typeName != json.end()) {
      if (!typeName->is_string()) Fail("\"$type\" must be a text");
      actual = ResolveType(typeName->get_ref<const std::string&>());
      // The named type must be a record and the declared type or one derived from it, since the
      // result has to fit the declared storage.
      if (!(actual->isClassRecord() || actual->isValueRecord()) || !actual->Is(*declared)) {
        Fail("'" + actual->fullName() + "' is not a '" + declared->fullName() + "'");
      }
      // ReadValue has asked for a converter for the declared type only, so a more derived type
      // needs its own search. `skip` is passed along to keep a converter that handed the value on
      // from getting it back. A converter found here takes over the whole value, "$id" included.
      if (actual != declared) {
        if (const JsonConverter* converter = FindConverter({&type, actual}, skip)) {
          converter->Read(*this, json, {&type, actual}, storage);
          return;
        }
      }
    }
  }
  // An existing object of a fitting type is filled in place; otherwise a new one is made.
  DynamicRecord existing = type.GetRecord(storage);
  const TypeInfo* existingType = existing.object ? registry_->Find(existing.type) : nullptr;
  JsonInstance instance;
  bool created = false;
  // An existing object of a type derived from the wanted one is kept with its own type. If "$type"
  // names something more derived than the existing object, the test fails and a new record
  // replaces it.
  if (existingType != nullptr && existingType->Is(*actual)) {
    instance = JsonInstance::Record(existing.object, *existingType);
  } else {
    std::string error;
    AnyRecord record = actual->CreateRecord(&error);
    if (!record) Fail(error);
    instance = JsonInstance::Record(record.object, *actual);
    created = true;
    // Listed before it is filled, so that cleanup after a failed read also finds a record that was
    // only partly read.
    created_.push_back(instance);
  }
  auto id = json.find(kIdKey);
  // The id must be known before the members are read. In {"$id": "1", "next": {"$ref": "1"}} the
  // inner reference then finds the record that contains it; registered later, it would read as
  // null.
  if (id != json.end()) AddReference(ReferenceText(*id), instance);
  PopulateObject(json, instance.pointer, *instance.type);
  // A new record is stored only once it is filled, whereas a reused one already sits in `storage`.
  if (created) {
    std::string error;
    if (!type.SetRecord(storage, instance.record, *instance.type, &error)) Fail(error);
  }
}

// Never creates an engine object. ReadRecord registers records only, so an object can be found
// here only if a converter or other caller entered it with AddReference. An unknown id reads as
// null, but an id that names a record is an error.
void ObjectReader::ReadObjectRef(const Json& json, const TypeDesc& type, const TypeInfo* declared,
                                 void* storage) {
  auto ref = json.is_object() ? json.find(kRefKey) : json.end();
  if (!json.is_object() || ref == json.end()) {
    Fail("an engine object" + (declared ? " of type '" + declared->fullName() + "'" : "") +
         " is read only from a reference or by a converter");
  }
  const JsonInstance* target = FindReference(ReferenceText(*ref));
  if (target == nullptr) {
    type.SetObject(storage, nullptr);
    return;
  }
  if (target->object == nullptr || !type.SetObject(storage, target->object)) {
    Fail("the reference names a '" + target->type->fullName() + "', which does not fit here");
  }
}

// Accepts a bare array or an object that wraps it in "$values". The items go into a fresh list
// that replaces the old content at the end, so nothing is appended to existing items and an
// aborted read leaves them in place.
void ObjectReader::ReadList(const Json& json, const TypeDesc& type, void* storage) {
  const Json* array = &json;
  if (json.is_object()) {
    if (json.contains(kRefKey)) Fail("a list cannot be read from a reference");
    auto values = json.find(kValuesKey);
    if (values == json.end()) Fail("expected an array or {\"$values\": [...]}");
    array = &*values;
    // ReadValue checked the wrapping object only, so the array inside it needs its own depth
    // check.
    if (IsTooDeep(*array)) {
      Fail("the document nests deeper than " + std::to_string(settings_->maxDepth) + " levels");
    }
  }
  if (!array->is_array()) Fail(std::string("expected an array, not ") + JsonKindName(*array));
  const TypeDesc& element = *type.element();
  std::any box = type.MakeDefault();
  void* list = type.AddressIn(box);
  type.Reserve(list, array->size());
  int64_t index = 0;
  for (const Json& item : *array) {
    // The index counts positions in the document, not items stored: after a handled failure at
    // index 1 the next item is still reported as index 2.
    PathScope scope(*this, {}, index++);
    std::exception_ptr failure;
    // The exception is caught inside the callback and kept, so AppendElement sees a plain false
    // instead of being unwound. It is dealt with after the call returns.
    AppendElement(type, list, [&](void* slot) {
      try {
        ReadValue(item, element, slot);
        return true;
      } catch (...) {
        failure = std::current_exception();
        return false;
      }
    });
    if (failure) HandleFailure(failure, nullptr, {});
  }
  type.Move(storage, list);
}

void ObjectReader::ReadDictionary(const Json& json, const TypeDesc& type, void* storage) {
  if (!json.is_object()) {
    Fail(std::string("expected an object for a dictionary, not ") + JsonKindName(json));
  }
  if (json.contains(kRefKey)) Fail("a dictionary cannot be read from a reference");
  std::any box = type.MakeDefault();
  void* map = type.AddressIn(box);
  for (const auto& [key, value] : json.items()) {
    // These two keys describe the dictionary itself and must not become entries.
    if (key == kIdKey || key == kTypeKey) continue;
    PathScope scope(*this, key, -1);
    std::exception_ptr failure;
    InsertEntry(type, map, [&](void* k, void* v) {
      try {
        // The key is read first, so a bad key ends the entry before its value is looked at, and
        // ids inside that value are not registered.
        ReadKey(key, *type.key(), k);
        ReadValue(value, *type.element(), v);
        return true;
      } catch (...) {
        failure = std::current_exception();
        return false;
      }
    });
    if (failure) HandleFailure(failure, nullptr, key);
  }
  type.Move(storage, map);
}

// JSON keys are texts whatever the key type, so each kind is parsed from text here. Kinds without
// a branch, such as records and lists, end in the error at the bottom.
void ObjectReader::ReadKey(std::string_view text, const TypeDesc& type, void* storage) const {
  const TypeKind kind = type.kind();
  if (kind == TypeKind::String) {
    type.SetString(storage, std::string(text));
    return;
  }
  if (IsIntegerKind(kind)) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the letter and fails. An empty text, a
    // leading blank or a plus sign fails as well.
    if (ec != std::errc() || end != text.data() + text.size() || !type.SetInt(storage, value)) {
      Fail("the key '" + std::string(text) + "' is not a fitting integer");
    }
    return;
  }
  if (kind == TypeKind::Enum) {
    const TypeInfo* info = registry_->Find(type.targetType());
    std::optional<int64_t> value = info ? info->ParseEnum(text) : std::nullopt;
    if (!value || !type.SetInt(storage, *value)) {
      Fail("the key '" + std::string(text) + "' is not a value of this enum");
    }
    return;
  }
  if (kind == TypeKind::Guid) {
    if (!type.SetText(storage, text)) Fail("the key '" + std::string(text) + "' is not a GUID");
    return;
  }
  if (kind == TypeKind::Bool &&
      (EqualsIgnoreCase(text, "true") || EqualsIgnoreCase(text, "false"))) {
    type.SetBool(storage, EqualsIgnoreCase(text, "true"));
    return;
  }
  if (IsFloatKind(kind)) {
    // Wrapping the key as a JSON text lets it share the lenient number conversion that ReadScalar
    // uses.
    std::optional<double> value = JsonToNumber(Json(std::string(text)), true);
    if (value && type.SetNumber(storage, *value)) return;
  }
  Fail("the key '" + std::string(text) + "' cannot be read as a " + TypeKindName(kind));
}

// Remembers the contract's answer for the life of the reader, so a contract must not change its
// mind during a read. The object type is part of the key because a contract may treat an inherited
// member differently in each derived type.
bool ObjectReader::Readable(const MemberInfo& member, const TypeInfo& objectType) {
  const auto key = std::make_pair(&member, &objectType);
  auto it = readable_.find(key);
  if (it != readable_.end()) return it->second;
  const bool readable = contract_->ShouldRead(member, objectType);
  readable_.emplace(key, readable);
  return readable;
}

// Works through the keys of the document, not the members of the type, so members without a key
// keep their value. One failing key does not stop the others as long as its error is handled.
void ObjectReader::PopulateObject(const Json& json, void* object, const TypeInfo& type) {
  if (!json.is_object()) {
    Fail("expected an object for '" + type.fullName() + "', not " + JsonKindName(json));
  }
  const Levels levels(object, type);
  const bool ignoreNulls = settings_->nullValueHandling == NullValueHandling::Ignore;
  for (const auto& [key, value] : json.items()) {
    if (IsMetadataKey(key)) continue;
    const MemberInfo* member =
        settings_->matchMembersIgnoringCase ? type.FindMemberIgnoreCase(key) : type.FindMember(key);
    // Declared outside the try so that the path still includes this key when the catch block
    // reports the failure.
    PathScope scope(*this, key, -1);
    try {
      if (member == nullptr) {
        if (settings_->missingMemberHandling == MissingMemberHandling::Error) {
          Fail("'" + type.fullName() + "' has no member '" + key + "'");
        }
        continue;
      }
      // A known but excluded member is passed over in silence, even when unknown keys are set to
      // be errors.
      if (!Readable(*member, type)) continue;
      // With nulls ignored the member keeps its value, and no converter is asked about the null.
      if (ignoreNulls && value.is_null()) continue;
      // A static member has no object to belong to. The default contract leaves statics out, so
      // one arrives here only through a contract that allows it.
      void* self = member->isStatic() ? nullptr : levels.For(member->declaringType());
      member->Write(self, [&](void* slot) {
        ReadValue(value, member->type(), slot);
        return true;
      });
    } catch (...) {
      HandleFailure(std::current_exception(), &type, key);
    }
  }
  // The type's own after-reading step (a dictionary rebuilding itself from its lists).
  try {
    // Runs after the last key, also when some members failed and were handled, so the step must
    // cope with members left at their old values. An aborted read never gets here.
    type.RunAfterDeserialize(object);
  } catch (...) {
    HandleFailure(std::current_exception(), &type, {});
  }
}

// Returning means the error was handled and the caller may go on with its next entry. The rethrow
// serves only to recognise AbortRead, which passes through unreported; otherwise each enclosing
// level would report the same error again.
void ObjectReader::HandleFailure(std::exception_ptr failure, const TypeInfo* objectType,
                                 std::string_view member) {
  try {
    std::rethrow_exception(failure);
  } catch (const AbortRead&) {
    throw;
  } catch (...) {
  }
  if (!Report(ErrorTrail::MessageOf(failure), objectType, member)) throw AbortRead{};
}

}  // namespace engine
