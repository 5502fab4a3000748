/*
 * Turns registered records into JSON text and back by walking their reflected fields. Writing runs
 * from Write through a FieldWriter, which builds a Json tree recursively, to DumpJson; reading
 * runs from Overwrite through ParseJson to two FieldReader passes over one tree, the first
 * checking and the second storing. Both directions select fields with IsStoredField and branch on
 * TypeKind, so a change to how a kind is written needs its match in ReadValue. Problems met during
 * a walk are thrown through Place with the path of the value at hand, and Write and Overwrite turn
 * the exception into false and a message.
 */
#include "engine/serial/FieldJson.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/serial/ErrorTrail.h"
#include "engine/serial/Json.h"
#include "engine/serial/SerialError.h"

namespace engine {

namespace {

// The fields the utility stores.
bool IsStoredField(const MemberInfo& m) {
  // Writer and reader share this test, so a key the writer emits is one the reader accepts. A
  // property or a read-only field fails it even when marked kSerializeField.
  return m.isField() && !m.isStatic() && m.canWrite() &&
         !m.HasAttribute(attributes::kNonSerialized) &&
         (m.isPublic() || m.HasAttribute(attributes::kSerializeField)) &&
         m.type().kind() != TypeKind::ObjectRef;
}

// The path from the root to the value being handled. Callers pair Push with Pop around each step,
// but a throw skips the Pop, so a walker that has failed must not be used again.
class Place : public DocumentPath {
 public:
  // At the root the path text is empty and the message goes out without a prefix.
  [[noreturn]] void Fail(const std::string& message) const {
    const std::string where = Text();
    throw SerialException(where.empty() ? message : where + ": " + message);
  }
};

class FieldWriter {
 public:
  FieldWriter(const Registry& registry, int maxDepth) : registry_(registry), maxDepth_(maxDepth) {}

  // Builds the object for one record, level by level through its hierarchy. A nested record comes
  // back here through WriteValue, so its hook runs while the outer object is half built.
  Json WriteObject(const void* object, const TypeInfo& type) {
    Enter();
    // The hook gets a mutable pointer, so writing can change the record. It must run before the
    // loop for its changes to reach the output.
    type.RunBeforeSerialize(const_cast<void*>(object));
    Json out = Json::object();
    for (const TypeInfo* level : type.hierarchy()) {
      // Member addresses are relative to the declaring level, whose part of the object may start
      // at another address than the whole.
      const void* self = type.UpcastTo(object, *level);
      for (const MemberInfo* m : level->declaredMembers()) {
        if (!IsStoredField(*m)) continue;
        place_.Push(m->name());
        // A name declared on two levels yields one key: it keeps its first place and takes the
        // value of the later level.
        out[m->name()] = WriteValue(m->Address(self), m->type());
        place_.Pop();
      }
    }
    --depth_;
    return out;
  }

 private:
  // Counts the root as level 1: with maxDepth 32, the 33rd nested container fails. This also ends
  // the recursion when shared records refer to each other in a cycle.
  void Enter() {
    if (++depth_ > maxDepth_) {
      place_.Fail("the record nests deeper than " + std::to_string(maxDepth_) + " levels");
    }
  }

  const TypeInfo& Registered(std::type_index type) {
    const TypeInfo* info = registry_.Find(type);
    if (info == nullptr) place_.Fail(std::string("type ") + type.name() + " is not registered");
    return *info;
  }

  Json WriteValue(const void* storage, const TypeDesc& type) {
    const TypeKind kind = type.kind();
    switch (kind) {
      case TypeKind::Bool:
        return type.GetBool(storage);
      case TypeKind::Float:
        // The cast back to float makes the shortest text that of the float: 0.1f gives 0.1, where
        // its exact double value would give 0.10000000149011612.
        return FloatToJson(static_cast<float>(type.GetNumber(storage)));
      case TypeKind::Double:
        return DoubleToJson(type.GetNumber(storage));
      case TypeKind::String:
        return type.GetString(storage);
      case TypeKind::Enum:
        return type.GetInt(storage);
      case TypeKind::Guid:
        return type.GetText(storage);
      case TypeKind::ValueRecord:
        return WriteObject(storage, Registered(type.targetType()));
      case TypeKind::SharedRecord: {
        DynamicRecord record = type.GetRecord(storage);
        if (!record.object) return Json();
        // The declared type's fields, as the field utility knows no derived types.
        const TypeInfo& declared = Registered(type.targetType());
        // The object's real type must be registered too, since it is what knows how to move the
        // pointer to the declared base part.
        const TypeInfo& actual = Registered(record.type);
        return WriteObject(actual.UpcastTo(record.object.get(), declared), declared);
      }
      case TypeKind::List: {
        Enter();
        Json out = Json::array();
        int64_t index = 0;
        ForEachElement(type, storage, [&](const void* item) {
          place_.Push(index++);
          out.push_back(WriteValue(item, *type.element()));
          place_.Pop();
        });
        --depth_;
        return out;
      }
      case TypeKind::Dictionary: {
        // Entry i is keys[i] with values[i]. Keeping keys in an array lets them be of kinds that a
        // JSON object key, which must be a text, could not hold.
        Enter();
        Json keys = Json::array();
        Json values = Json::array();
        ForEachEntry(type, storage, [&](const void* key, const void* value) {
          keys.push_back(WriteValue(key, *type.key()));
          values.push_back(WriteValue(value, *type.element()));
        });
        --depth_;
        Json out = Json::object();
        out["keys"] = std::move(keys);
        out["values"] = std::move(values);
        return out;
      }
      case TypeKind::Optional:
        // An optional adds no level of its own; its element is written as if it stood there
        // directly.
        if (type.HasValue(storage)) return WriteValue(type.Value(storage), *type.element());
        // An absent text is written as an empty text, as for any other text field.
        return type.element()->kind() == TypeKind::String ? Json("") : Json();
      // IsStoredField drops fields of this kind, so this serves references held as elements: in a
      // list, the null keeps the later items at their index.
      case TypeKind::ObjectRef:
        return Json();
      default:
        if (IsIntegerKind(kind)) return type.GetInt(storage);
        place_.Fail(std::string("cannot write a ") + TypeKindName(kind));
    }
  }

  const Registry& registry_;
  int maxDepth_;
  // Objects, lists and dictionaries open at the moment; each Enter needs its decrement on the
  // normal way out.
  int depth_ = 0;
  Place place_;
};

// Reads in two passes over the same rules: the first only checks (apply = false) and
// raises on the first value of a wrong kind, the second stores. So a document is taken
// whole or not at all.
class FieldReader {
 public:
  FieldReader(const Registry& registry, bool apply) : registry_(registry), apply_(apply) {}

  // `object` may be null while checking a record that does not exist yet.
  void ReadObject(const Json& json, void* object, const TypeInfo& type) {
    // The root reaches this without passing ReadValue's depth check. With maxDepth 0 the root
    // itself is the marker, and Kind names the nesting in the message.
    if (!json.is_object()) place_.Fail(std::string("expected an object, not ") + Kind(json));
    // Walks the document's keys instead of the type's fields, which is why a missing key leaves
    // its field alone. Values are stored in document order.
    for (const auto& [key, value] : json.items()) {
      const MemberInfo* m = type.FindMember(key);
      if (m == nullptr || !IsStoredField(*m)) continue;
      void* self = object ? type.UpcastTo(object, m->declaringType()) : nullptr;
      place_.Push(key);
      ReadValue(value, m->type(), self ? m->Address(self) : nullptr);
      place_.Pop();
    }
    // Nested records are finished inside the loop, so their hooks run before that of the record
    // holding them.
    if (apply_ && object != nullptr) type.RunAfterDeserialize(object);
  }

 private:
  // The depth marker is a binary value inside, so its type_name would give a misleading message.
  static const char* Kind(const Json& json) {
    return IsTooDeep(json) ? "nesting too deep" : json.type_name();
  }

  const TypeInfo& Registered(std::type_index type) {
    const TypeInfo* info = registry_.Find(type);
    if (info == nullptr) place_.Fail(std::string("type ") + type.name() + " is not registered");
    return *info;
  }

  // `storage` is null while checking a value that does not exist yet; nothing is stored
  // unless applying.
  void ReadValue(const Json& json, const TypeDesc& type, void* storage) {
    if (IsTooDeep(json)) place_.Fail("the document nests too deep");
    const TypeKind kind = type.kind();
    const bool store = apply_ && storage != nullptr;
    switch (kind) {
      case TypeKind::Bool:
        if (!json.is_boolean()) place_.Fail(std::string("expected a boolean, not ") + Kind(json));
        if (store) type.SetBool(storage, json.get<bool>());
        return;
      case TypeKind::Float:
      case TypeKind::Double: {
        // Even the strict mode takes the texts NaN, Infinity and -Infinity, because that is how
        // the writer puts those values.
        std::optional<double> value = JsonToNumber(json, /*lenient=*/false);
        if (!value) place_.Fail(std::string("expected a number, not ") + Kind(json));
        // 1e39 is finite as a double but infinite as a float, so it is refused; the text Infinity
        // is not finite to begin with and passes.
        if (kind == TypeKind::Float && std::isfinite(*value) &&
            std::isinf(static_cast<float>(*value))) {
          place_.Fail(json.dump() + " is out of range for a float");
        }
        if (store) type.SetNumber(storage, *value);
        return;
      }
      case TypeKind::String:
        if (json.is_null()) {
          if (store) type.SetString(storage, std::string());
          return;
        }
        if (!json.is_string()) place_.Fail(std::string("expected a text, not ") + Kind(json));
        if (store) type.SetString(storage, json.get<std::string>());
        return;
      case TypeKind::Guid: {
        if (!json.is_string()) place_.Fail(std::string("expected a GUID text, not ") + Kind(json));
        // Whether a text is a GUID is known only by parsing it, so both passes parse into a
        // temporary and the field is not touched by a bad one.
        std::any probe = type.MakeDefault();
        if (!type.SetText(type.AddressIn(probe), json.get_ref<const std::string&>())) {
          place_.Fail("'" + json.get<std::string>() + "' is not a GUID");
        }
        if (store) type.Move(storage, type.AddressIn(probe));
        return;
      }
      case TypeKind::ValueRecord:
        // A value record cannot be absent, so null keeps its present fields.
        if (json.is_null()) return;
        ReadObject(json, storage, Registered(type.targetType()));
        return;
      case TypeKind::SharedRecord:
        ReadRecord(json, type, storage);
        return;
      case TypeKind::List:
        ReadList(json, type, storage);
        return;
      case TypeKind::Dictionary:
        ReadDictionary(json, type, storage);
        return;
      case TypeKind::Optional: {
        if (json.is_null()) {
          if (store) type.Reset(storage);
          return;
        }
        const TypeDesc& element = *type.element();
        // The element is checked as one that does not exist yet, matching the storing pass, which
        // fills a new one.
        if (!store) {
          ReadValue(json, element, nullptr);
          return;
        }
        // Starts from the element's default, not from the value now held: keys missing in a nested
        // record get defaults. The optional is changed only after the element has been read.
        std::any box = element.MakeDefault();
        ReadValue(json, element, element.AddressIn(box));
        element.Move(type.Emplace(storage), element.AddressIn(box));
        return;
      }
      case TypeKind::ObjectRef:
        // Whatever the document holds here is accepted and ignored, apart from nesting that is too
        // deep.
        return;
      default:
        break;
    }
    if (IsIntegerKind(kind) || kind == TypeKind::Enum) {
      std::optional<int64_t> value = JsonToInteger(json, /*lenient=*/false);
      if (!value) place_.Fail(std::string("expected an integer, not ") + Kind(json));
      // Refuses instead of wrapping: where maxInt is 255, 300 fails. JsonToInteger has already
      // turned 2.0 into 2 and rejected 2.5.
      if (*value < type.minInt() || *value > type.maxInt()) {
        place_.Fail(std::to_string(*value) + " is out of range for a " + TypeKindName(kind));
      }
      if (store) type.SetInt(storage, *value);
      return;
    }
    place_.Fail(std::string("cannot read a ") + TypeKindName(kind));
  }

  void ReadRecord(const Json& json, const TypeDesc& type, void* storage) {
    if (json.is_null()) return;  // keeps the field's value
    const TypeInfo& declared = Registered(type.targetType());
    // A record already present is updated in place, so others sharing it see the new values and
    // keys not in the document keep theirs.
    DynamicRecord existing = storage ? type.GetRecord(storage) : DynamicRecord{};
    if (existing.object) {
      const TypeInfo& actual = Registered(existing.type);
      ReadObject(json, actual.UpcastTo(existing.object.get(), declared), declared);
      return;
    }
    // Stands before the split between passes, so that the checking pass reports it while nothing
    // is stored yet.
    if (!declared.canCreate()) place_.Fail("'" + declared.fullName() + "' cannot be created");
    if (!apply_ || storage == nullptr) {
      ReadObject(json, nullptr, declared);
      return;
    }
    std::string error;
    AnyRecord record = declared.CreateRecord(&error);
    if (!record) place_.Fail(error);
    // Filled before it is attached, so the field never points to a half-read record.
    ReadObject(json, record.object.get(), declared);
    if (!type.SetRecord(storage, record.object, declared, &error)) place_.Fail(error);
  }

  void ReadList(const Json& json, const TypeDesc& type, void* storage) {
    const bool store = apply_ && storage != nullptr;
    if (json.is_null()) {
      if (store) type.Clear(storage);
      return;
    }
    if (!json.is_array()) place_.Fail(std::string("expected an array, not ") + Kind(json));
    const TypeDesc& element = *type.element();
    if (!store) {
      int64_t index = 0;
      for (const Json& item : json) {
        place_.Push(index++);
        ReadValue(item, element, nullptr);
        place_.Pop();
      }
      return;
    }
    // The new list is built aside and then replaces the old one whole; old elements are not merged
    // with the new.
    std::any box = type.MakeDefault();
    void* list = type.AddressIn(box);
    type.Reserve(list, json.size());
    int64_t index = 0;
    for (const Json& item : json) {
      place_.Push(index++);
      AppendElement(type, list, [&](void* slot) {
        ReadValue(item, element, slot);
        return true;
      });
      place_.Pop();
    }
    type.Move(storage, list);
  }

  void ReadDictionary(const Json& json, const TypeDesc& type, void* storage) {
    const bool store = apply_ && storage != nullptr;
    if (json.is_null()) {
      if (store) type.Clear(storage);
      return;
    }
    if (!json.is_object()) place_.Fail(std::string("expected an object, not ") + Kind(json));
    auto keys = json.find("keys");
    auto values = json.find("values");
    // An object with neither array leaves the dictionary as it is, unlike null, which clears it.
    // One array without the other is an error.
    if (keys == json.end() && values == json.end()) return;
    if (keys == json.end() || values == json.end() || !keys->is_array() || !values->is_array() ||
        keys->size() != values->size()) {
      place_.Fail("a dictionary needs \"keys\" and \"values\" arrays of the same length");
    }
    std::any box = type.MakeDefault();
    void* map = store ? type.AddressIn(box) : nullptr;
    for (size_t i = 0; i < keys->size(); ++i) {
      // Key and value share the index, so an error in either is reported under the same path.
      place_.Push(static_cast<int64_t>(i));
      if (store) {
        InsertEntry(type, map, [&](void* k, void* v) {
          ReadValue((*keys)[i], *type.key(), k);
          ReadValue((*values)[i], *type.element(), v);
          return true;
        });
      } else {
        ReadValue((*keys)[i], *type.key(), nullptr);
        ReadValue((*values)[i], *type.element(), nullptr);
      }
      place_.Pop();
    }
    if (store) type.Move(storage, map);
  }

  const Registry& registry_;
  bool apply_;
  Place place_;
};

// Falls back just as Locate does in the header, so nested types are looked up in the registry that
// gave the root type.
const Registry& RegistryOf(const FieldJsonOptions& options) {
  return options.registry ? *options.registry : Registry::Instance();
}

}  // namespace

// The empty text is ToJson's result; FromJsonOverwrite uses just the message and drops it.
std::string FieldJson::Unregistered(std::string* error) {
  if (error) *error = "the record's type is not registered";
  return {};
}

bool FieldJson::Write(const void* object, const TypeInfo& type, const FieldJsonOptions& options,
                      std::string& out, std::string* error) {
  out.clear();
  if (!type.isClassRecord() && !type.isValueRecord()) {
    if (error) *error = "'" + type.fullName() + "' is not a record";
    return false;
  }
  try {
    // A fresh writer for each call starts with depth 0 and an empty path, whatever happened to the
    // one before.
    FieldWriter writer(RegistryOf(options), options.maxDepth);
    out = DumpJson(writer.WriteObject(object, type), options.pretty ? 4 : -1);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  out.clear();
  return false;
}

bool FieldJson::Overwrite(std::string_view text, void* object, const TypeInfo& type,
                          const FieldJsonOptions& options, std::string* error) {
  if (!type.isClassRecord() && !type.isValueRecord()) {
    if (error) *error = "'" + type.fullName() + "' is not a record";
    return false;
  }
  Json json;
  // Nesting beyond maxDepth does not fail here: ParseJson leaves markers, and the checking pass
  // reports those that sit under a stored field.
  if (!ParseJson(text, options.maxDepth, json, error)) return false;
  try {
    // Gets the real object although it stores nothing, so that records already present are checked
    // by the path the second pass will take.
    FieldReader(RegistryOf(options), /*apply=*/false).ReadObject(json, object, type);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  try {
    FieldReader(RegistryOf(options), /*apply=*/true).ReadObject(json, object, type);
    return true;
  } catch (const std::exception& e) {
    // Only a hook or an allocation can fail here, after the checks passed.
    if (error) *error = e.what();
  }
  return false;
}

}  // namespace engine
