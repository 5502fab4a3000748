// The stored form of the authored UI: records and their property entries as JSON objects
// tagged with "$type", and the answer key and authoring documents that go with them.
//
// In this file, top to bottom:
//   - the kind registry (`Registry`, `GetRegistry`): record and property kinds by tag and
//     by type, filled with the built-in kinds on first use;
//   - value reading and writing (`ReadText` ... `ArrayJson`, `Member`): a wrong JSON type
//     is an error;
//   - the built-in kinds (`RegisterBuiltIns`): the plain records, the typed `data` entries
//     from bool to colour (`RegisterData`), then icon, audio and answer-dependent entries;
//   - documents (`PropertyJson`, `RecordJson`, `ReadProperty`, `ReadRecord`): one entry or
//     record to and from its tagged object;
//   - the public operations (`UIDataFormat::Tag` on): tags and kind names, registration of
//     further kinds, record lists and single records;
//   - the answer key (`WriteAnswerKey`, `ReadAnswerKey`);
//   - the authoring documents (`ReadAdminList`): action-object and inspection-target data.
#include "resource_ui/UIDataFormat.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormatNotes.h"
#include "resource_ui/UnknownUIData.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using engine::Json;

// What is needed to make one kind of record from its tag. The kind carries no reader or writer of
// its own: ReadRecord and RecordJson treat the id, the child ids and the property bag alike for
// each kind, so a record kind differs in its C++ type and tag alone.
struct RecordKind {
  std::string tag;
  std::function<UIDataPtr()> create;
};
// One kind of property entry: how to make an empty one, fill it from its object and write its
// members back. The "$type" and "key" members are handled by ReadProperty and PropertyJson, so
// `read` and `write` deal with the rest.
struct PropertyKind {
  std::string tag;
  std::function<PropertyDataPtr()> create;
  UIDataFormat::PropertyReader read;
  // Must write every member that `read` understands, even when its value is null: ReadProperty
  // takes the written form as the list of known members when it collects notes, and would report a
  // member left out as ignored.
  UIDataFormat::PropertyWriter write;
};

// Two pairs of maps, each pair to be kept in step: reading goes from tag to factory, writing goes
// from the exact C++ type to the tag and from there to the writer. A type entry whose tag is
// missing from the other map would make `at` in PropertyJson throw.
struct Registry {
  // Held by the public operations for the whole of their work on the maps, factories, readers and
  // writers included. It is not recursive, so a registered callback that calls back into an
  // operation that locks would deadlock.
  std::mutex lock;
  std::map<std::string, RecordKind, std::less<>> recordsByTag;
  std::unordered_map<std::type_index, std::string> recordTags;
  std::map<std::string, PropertyKind, std::less<>> propertiesByTag;
  std::unordered_map<std::type_index, std::string> propertyTags;
};

void RegisterBuiltIns(Registry& registry);

// The static's initializer runs once even when several threads arrive together, and the built-in
// kinds are in place before anyone gets the reference. The registry is not deleted, so it can
// still be used while other static objects are being destroyed.
Registry& GetRegistry() {
  static Registry* registry = [] {
    auto* made = new Registry();
    RegisterBuiltIns(*made);
    return made;
  }();
  return *registry;
}

// ---- value reading: a wrong JSON type is an error, as the stored kinds are fixed.

bool ReadText(const Json& value, std::optional<std::string>& out, std::string& error) {
  // Null is a valid value and means "no text", which stays distinct from an empty text: null gives
  // an empty optional, "" gives an optional holding "".
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_string()) {
    error = "a text was expected";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

// A text shown through the region filter, remembering what was stored.
bool ReadShownText(const Json& value, std::optional<std::string>& out,
                   std::optional<StoredText>& stored, std::string& error) {
  // Cleared first, so that a pair from an earlier read cannot stay behind when this value is null
  // or unchanged by the filter.
  stored.reset();
  if (!ReadText(value, out, error)) return false;
  if (out) {
    std::string shown = Globalization::GlobalizationController::GetRegionText(*out);
    // The pair is kept only when the filter changed the text. WriteShownText needs both halves:
    // the stored text to write back and the shown one to tell whether the entry has been edited
    // since.
    if (shown != *out) stored = StoredText{*out, shown};
    out = std::move(shown);
  }
  return true;
}

// The reverse of ReadShownText. If "A" was stored and is shown as "B", an untouched entry still
// holds "B" and is written as "A"; once it is edited to "C", the comparison fails and "C" is
// written.
Json WriteShownText(const std::optional<std::string>& data,
                    const std::optional<StoredText>& stored) {
  if (!data) return nullptr;
  if (stored && stored->shown == *data) return stored->stored;
  return *data;
}

// The range is checked on the wider number before the cast, so 2147483648, one above the largest
// value, is an error and does not wrap to a negative number. `out` is left as it was on failure.
bool ReadInt(const Json& value, int32_t& out, std::string& error) {
  auto number = engine::JsonToInteger(value, false);
  if (!number || *number < std::numeric_limits<int32_t>::min() ||
      *number > std::numeric_limits<int32_t>::max()) {
    error = "an integer of 32 bits was expected";
    return false;
  }
  out = static_cast<int32_t>(*number);
  return true;
}

// A finite number beyond the float range, such as 1e39, is refused because converting it would be
// undefined behaviour. Infinity and NaN skip the range test and are passed on if JsonToNumber
// yields them.
bool ReadFloat(const Json& value, float& out, std::string& error) {
  auto number = engine::JsonToNumber(value, false);
  if (!number ||
      (std::isfinite(*number) && std::fabs(*number) > std::numeric_limits<float>::max())) {
    error = "a float was expected";
    return false;
  }
  out = static_cast<float>(*number);
  return true;
}

// Components by name, in any order; absent ones stay 0.
bool ReadComponents(const Json& value, std::initializer_list<std::pair<const char*, float*>> parts,
                    std::string& error) {
  // Null is refused here, unlike in ReadText and ReadArray, because the targets are plain floats
  // with no way to hold "no value".
  if (!value.is_object()) {
    error = "a vector or colour object was expected";
    return false;
  }
  // The targets are written one by one, so a bad second component leaves the first already
  // changed. That does no harm as long as callers drop the entry on failure, as ReadProperty does.
  for (const auto& [name, target] : parts) {
    auto it = value.find(name);
    if (it != value.end() && !ReadFloat(*it, *target, error)) return false;
  }
  return true;
}

// Keeps null and empty apart: null gives a null pointer, [] gives a pointer to an empty vector,
// and ArrayJson writes each back the same way.
template <class Element, class ReadElement>
bool ReadArray(const Json& value, std::shared_ptr<std::vector<Element>>& out,
               ReadElement readElement, std::string& error) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_array()) {
    error = "an array was expected";
    return false;
  }
  // The elements are gathered in a separate vector and handed over at the end, so one bad element
  // leaves `out` untouched and no half-read array is seen.
  auto result = std::make_shared<std::vector<Element>>();
  result->reserve(value.size());
  for (const auto& item : value) {
    // Value-initialized for each item, so that a component missing from a vector object is 0 and
    // not a leftover of the item before.
    Element element{};
    if (!readElement(item, element, error)) return false;
    result->push_back(std::move(element));
  }
  out = std::move(result);
  return true;
}

// Has the shape ReadArray expects of an element reader, so the single vector and the array of
// vectors share it.
bool ReadVector2(const Json& v, engine::Vector2& out, std::string& error) {
  return ReadComponents(v, {{"x", &out.x}, {"y", &out.y}}, error);
}

// Writes both components even when they are 0. It serves as the element writer of ArrayJson too.
Json Vector2Json(const engine::Vector2& v) {
  Json out = Json::object();
  out["x"] = engine::FloatToJson(v.x);
  out["y"] = engine::FloatToJson(v.y);
  return out;
}

// Gives null for a null pointer and [] for an empty vector, the same distinction ReadArray makes.
template <class Element, class WriteElement>
Json ArrayJson(const std::shared_ptr<std::vector<Element>>& data, WriteElement writeElement) {
  if (!data) return nullptr;
  Json out = Json::array();
  for (const auto& element : *data)
    out.push_back(writeElement(element));
  return out;
}

// Reads member `name` when present.
template <class F>
bool Member(const Json& object, const char* name, F&& read) {
  // An absent member counts as success and leaves the target alone, so the default set by the
  // kind's factory stands. A member that is present but null does reach `read`, which decides
  // whether null is allowed.
  auto it = object.find(name);
  return it == object.end() || read(*it);
}

// Registers a kind whose whole content is one member named "data". `readData` and `writeData` see
// the typed entry; the wrappers below do the cast and the member lookup.
template <class T, class ReadData, class WriteData>
void RegisterData(Registry& registry, const char* className, ReadData readData,
                  WriteData writeData) {
  PropertyKind kind{UIDataFormat::Tag(className), [] { return std::make_shared<T>(); },
                    [readData](PropertyData& entry, const Json& object, std::string& error) {
                      // The cast is unchecked but sound: on reading, the entry was just made by
                      // this same kind's factory, and on writing, the kind was found through the
                      // entry's exact type.
                      auto& typed = static_cast<T&>(entry);
                      return Member(object, "data",
                                    [&](const Json& v) { return readData(v, typed, error); });
                    },
                    [writeData](const PropertyData& entry, Json& object) {
                      object["data"] = writeData(static_cast<const T&>(entry));
                    }};
  registry.propertyTags[typeid(T)] = kind.tag;
  // `kind.tag` is used as the key before the assignment moves the kind, since std::move alone
  // moves nothing.
  registry.propertiesByTag[kind.tag] = std::move(kind);
}

// Runs inside the initializer of the static in GetRegistry, so it has to use the registry it is
// given: calling GetRegistry, or any operation that does, would re-enter an unfinished
// initialization. UIDataFormat::Tag is fine here because it does not touch the registry.
void RegisterBuiltIns(Registry& registry) {
  // `type` and the type that `make` returns must be the same class, since records are written by
  // their exact type and read by tag.
  auto record = [&](const char* className, std::type_index type, std::function<UIDataPtr()> make) {
    std::string tag = UIDataFormat::Tag(className);
    registry.recordTags[type] = tag;
    registry.recordsByTag[tag] = RecordKind{tag, std::move(make)};
  };
  record("UIData", typeid(UIData), [] { return std::make_shared<UIData>(); });
  record("UIDataRoot", typeid(UIDataRoot), [] { return std::make_shared<UIDataRoot>(); });

  RegisterData<BoolPropertyData>(
      registry, "BoolPropertyData",
      [](const Json& v, BoolPropertyData& e, std::string& error) {
        // Strict: 0, 1, "true" and null are errors rather than being converted.
        if (!v.is_boolean()) {
          error = "true or false was expected";
          return false;
        }
        e.data = v.get<bool>();
        return true;
      },
      [](const BoolPropertyData& e) { return Json(e.data); });
  RegisterData<IntPropertyData>(
      registry, "IntPropertyData",
      [](const Json& v, IntPropertyData& e, std::string& error) {
        return ReadInt(v, e.data, error);
      },
      [](const IntPropertyData& e) { return Json(e.data); });
  RegisterData<FloatPropertyData>(
      registry, "FloatPropertyData",
      [](const Json& v, FloatPropertyData& e, std::string& error) {
        return ReadFloat(v, e.data, error);
      },
      [](const FloatPropertyData& e) { return engine::FloatToJson(e.data); });
  RegisterData<FloatArrayPropertyData>(
      registry, "FloatArrayPropertyData",
      [](const Json& v, FloatArrayPropertyData& e, std::string& error) {
        return ReadArray<float>(v, e.data, ReadFloat, error);
      },
      [](const FloatArrayPropertyData& e) {
        return ArrayJson(e.data, [](float f) { return engine::FloatToJson(f); });
      });
  RegisterData<IntArrayPropertyData>(
      registry, "IntArrayPropertyData",
      [](const Json& v, IntArrayPropertyData& e, std::string& error) {
        return ReadArray<int32_t>(v, e.data, ReadInt, error);
      },
      [](const IntArrayPropertyData& e) {
        return ArrayJson(e.data, [](int32_t i) { return Json(i); });
      });
  RegisterData<StringPropertyData>(
      registry, "StringPropertyData",
      [](const Json& v, StringPropertyData& e, std::string& error) {
        return ReadShownText(v, e.data, e.stored, error);
      },
      [](const StringPropertyData& e) { return WriteShownText(e.data, e.stored); });
  RegisterData<StringListPropertyData>(
      registry, "StringListPropertyData",
      [](const Json& v, StringListPropertyData& e, std::string& error) {
        // `stored` runs parallel to `data`: the item reader below adds one slot per item, empty
        // where the filter changed nothing. It has to start empty or the indexes would no longer
        // match.
        e.stored.clear();
        if (v.is_array()) e.stored.reserve(v.size());
        return ReadArray<std::string>(
            v, e.data,
            [&e](const Json& item, std::string& out, std::string& itemError) {
              std::optional<std::string> text;
              std::optional<StoredText> stored;
              if (!ReadShownText(item, text, stored, itemError)) return false;
              // A null item becomes an empty text, because the vector holds plain strings. It is
              // therefore written back as "" and not as null.
              out = text.value_or("");
              e.stored.push_back(std::move(stored));
              return true;
            },
            error);
      },
      [](const StringListPropertyData& e) {
        if (!e.data) return Json(nullptr);
        Json out = Json::array();
        for (size_t i = 0; i < e.data->size(); ++i) {
          const auto& text = (*e.data)[i];
          // An edit may have added, removed or moved items, so a stored text is used only where
          // its shown form still equals the item at that index. With shown items "x" and "y",
          // removing "x" puts "y" at index 0; the pair there is for "x", so "y" is written as it
          // stands.
          const bool keep = i < e.stored.size() && e.stored[i] && e.stored[i]->shown == text;
          out.push_back(keep ? e.stored[i]->stored : text);
        }
        return out;
      });
  RegisterData<Vector2PropertyData>(
      registry, "Vector2PropertyData",
      [](const Json& v, Vector2PropertyData& e, std::string& error) {
        return ReadVector2(v, e.data, error);
      },
      [](const Vector2PropertyData& e) { return Vector2Json(e.data); });
  RegisterData<Vector2ArrayPropertyData>(
      registry, "Vector2ArrayPropertyData",
      [](const Json& v, Vector2ArrayPropertyData& e, std::string& error) {
        return ReadArray<engine::Vector2>(v, e.data, ReadVector2, error);
      },
      [](const Vector2ArrayPropertyData& e) { return ArrayJson(e.data, Vector2Json); });
  RegisterData<Vector3PropertyData>(
      registry, "Vector3PropertyData",
      [](const Json& v, Vector3PropertyData& e, std::string& error) {
        return ReadComponents(v, {{"x", &e.data.x}, {"y", &e.data.y}, {"z", &e.data.z}}, error);
      },
      [](const Vector3PropertyData& e) {
        Json out = Json::object();
        out["x"] = engine::FloatToJson(e.data.x);
        out["y"] = engine::FloatToJson(e.data.y);
        out["z"] = engine::FloatToJson(e.data.z);
        return out;
      });
  RegisterData<Vector4PropertyData>(
      registry, "Vector4PropertyData",
      [](const Json& v, Vector4PropertyData& e, std::string& error) {
        return ReadComponents(
            v, {{"x", &e.data.x}, {"y", &e.data.y}, {"z", &e.data.z}, {"w", &e.data.w}}, error);
      },
      [](const Vector4PropertyData& e) {
        Json out = Json::object();
        out["x"] = engine::FloatToJson(e.data.x);
        out["y"] = engine::FloatToJson(e.data.y);
        out["z"] = engine::FloatToJson(e.data.z);
        out["w"] = engine::FloatToJson(e.data.w);
        return out;
      });
  RegisterData<ColorPropertyData>(
      registry, "ColorPropertyData",
      [](const Json& v, ColorPropertyData& e, std::string& error) {
        return ReadComponents(
            v, {{"a", &e.data.a}, {"r", &e.data.r}, {"g", &e.data.g}, {"b", &e.data.b}}, error);
      },
      [](const ColorPropertyData& e) {
        // Alpha comes first in the text, but the reader finds components by name, so the order has
        // no effect on reading.
        Json out = Json::object();
        out["a"] = engine::FloatToJson(e.data.a);
        out["r"] = engine::FloatToJson(e.data.r);
        out["g"] = engine::FloatToJson(e.data.g);
        out["b"] = engine::FloatToJson(e.data.b);
        return out;
      });

  // For kinds with members other than a single "data". The kinds passed in leave their tag empty;
  // it is filled in here from the class name so that the two maps and the kind agree on it.
  auto property = [&](const char* className, std::type_index type, PropertyKind kind) {
    kind.tag = UIDataFormat::Tag(className);
    registry.propertyTags[type] = kind.tag;
    registry.propertiesByTag[kind.tag] = std::move(kind);
  };
  property("IconPropertyData", typeid(IconPropertyData),
           {"", [] { return std::make_shared<IconPropertyData>(); },
            [](PropertyData& entry, const Json& object, std::string& error) {
              auto& e = static_cast<IconPropertyData&>(entry);
              // The members are read in turn and && stops at the first failure, so `error` keeps
              // the reason for that one. An absent member leaves the factory's value in place.
              return Member(object, "fontName",
                            [&](const Json& v) { return ReadText(v, e.fontName, error); }) &&
                     Member(object, "glyphUnicode",
                            [&](const Json& v) { return ReadText(v, e.glyphUnicode, error); }) &&
                     Member(object, "preferredFontSize",
                            [&](const Json& v) { return ReadInt(v, e.preferredFontSize, error); });
            },
            [](const PropertyData& entry, Json& object) {
              const auto& e = static_cast<const IconPropertyData&>(entry);
              // A missing text is written as null rather than left out, so the member counts as
              // known when notes are collected, and reading it back gives an empty optional again.
              object["fontName"] = e.fontName ? Json(*e.fontName) : Json(nullptr);
              object["glyphUnicode"] = e.glyphUnicode ? Json(*e.glyphUnicode) : Json(nullptr);
              object["preferredFontSize"] = e.preferredFontSize;
            }});
  property("AudioPropertyData", typeid(AudioPropertyData),
           {"", [] { return std::make_shared<AudioPropertyData>(); },
            [](PropertyData& entry, const Json& object, std::string& error) {
              auto& e = static_cast<AudioPropertyData&>(entry);
              return Member(object, "url",
                            [&](const Json& v) { return ReadText(v, e.url, error); });
            },
            [](const PropertyData& entry, Json& object) {
              const auto& e = static_cast<const AudioPropertyData&>(entry);
              object["url"] = e.url ? Json(*e.url) : Json(nullptr);
            }});
  property("AnswerDependentPropertyData", typeid(AnswerDependentPropertyData),
           {"",
            [] {
              // These are the values an entry keeps when its object lacks the members: an empty
              // answer list and mode Hidden.
              return std::make_shared<AnswerDependentPropertyData>(
                  "", std::make_shared<std::vector<std::string>>(),
                  AnswerDependentPropertyData::Mode::Hidden);
            },
            [](PropertyData& entry, const Json& object, std::string& error) {
              auto& e = static_cast<AnswerDependentPropertyData&>(entry);
              // Starts from the entry's present mode, so an object without "mode" keeps it. The
              // detour through an integer is needed because the mode is stored as a number and
              // ReadInt fills an int32_t.
              int32_t mode = static_cast<int32_t>(e.mode);
              const bool ok =
                  Member(object, "answers",
                         [&](const Json& v) {
                           return ReadArray<std::string>(
                               v, e.answers,
                               [](const Json& item, std::string& out, std::string& itemError) {
                                 std::optional<std::string> text;
                                 if (!ReadText(item, text, itemError)) return false;
                                 out = text.value_or("");
                                 return true;
                               },
                               error);
                         }) &&
                  Member(object, "mode", [&](const Json& v) { return ReadInt(v, mode, error); });
              e.mode = static_cast<AnswerDependentPropertyData::Mode>(mode);
              return ok;
            },
            [](const PropertyData& entry, Json& object) {
              const auto& e = static_cast<const AnswerDependentPropertyData&>(entry);
              // An entry without answers is written with an empty list, never null.
              object["answers"] =
                  e.answers ? ArrayJson(e.answers, [](const std::string& s) { return Json(s); })
                            : Json::array();
              object["mode"] = static_cast<int32_t>(e.mode);
            }});
}

// ---- documents

// A tag of this system's own namespace that names no kind of this build: the object is kept
// as read. Any other unknown tag refuses the document.
bool IsUnknownOwnKind(const std::string& tag, const Registry& registry) {
  // Both maps are asked, so a known tag in the wrong place is not taken for an unknown kind: a
  // record tagged as BoolPropertyData gives false here and is then refused by ReadRecord as an
  // unknown record kind. rfind with position 0 tests for the prefix at the start only.
  return tag.rfind("Quorvanta.", 0) == 0 && registry.recordsByTag.count(tag) == 0 &&
         registry.propertiesByTag.count(tag) == 0;
}

// The caller must hold the registry's lock. A kept entry is written from the object it was read
// from; others get their tag, then their key, then whatever the kind's writer adds.
Json PropertyJson(const PropertyData& entry, const Registry& registry) {
  if (const auto* kept = dynamic_cast<const UnknownPropertyData*>(&entry)) {
    Json out = kept->stored;
    // The key is written anew only when an edit changed it.
    auto key = out.find("key");
    // A missing key, or one that is not a text, counts as empty, so no "key" is added to an object
    // that came without one while the entry's key is still empty.
    const std::string readKey = key != out.end() && key->is_string() ? key->get<std::string>() : "";
    if (readKey != entry.key) out["key"] = entry.key;
    return out;
  }
  Json out = Json::object();
  // typeid gives the entry's actual class, and the match is exact. A class that is not registered,
  // such as the plain PropertyData, is written with the PropertyData tag and its key, with no
  // further members.
  auto tag = registry.propertyTags.find(typeid(entry));
  out["$type"] =
      tag != registry.propertyTags.end() ? tag->second : UIDataFormat::Tag("PropertyData");
  out["key"] = entry.key;
  if (tag != registry.propertyTags.end())
    registry.propertiesByTag.at(tag->second).write(entry, out);
  return out;
}

// A null entry keeps its place as null in the array. ReadRecord accepts such an item but drops it,
// so it does not come back as an entry.
Json BagJson(const PropertyBag& bag, const Registry& registry) {
  Json out = Json::array();
  for (const auto& entry : bag) {
    out.push_back(entry ? PropertyJson(*entry, registry) : Json(nullptr));
  }
  return out;
}

// The stored object of a kept record, with only the members an edit changed written anew.
Json KeptRecordJson(const UnknownUIData& data, const Registry& registry) {
  // Starting from the stored object keeps members this build knows nothing about. Each test
  // compares with the value noted at the end of ReadRecord, not with the JSON, so an id that was
  // missing and replaced by a fresh one is not added.
  Json out = data.stored;
  if (data.id != data.readId) out["id"] = data.id;
  if (data.childrenIDs != data.readChildren) out["childrenIDs"] = data.childrenIDs;
  if (data.propertyData != data.readBag) out["propertyData"] = BagJson(data.propertyData, registry);
  return out;
}

// The kept kind has to be tested first: it would otherwise be looked up by type and written
// without the members it was kept for.
Json RecordJson(const UIData& data, const Registry& registry) {
  if (const auto* kept = dynamic_cast<const UnknownUIData*>(&data))
    return KeptRecordJson(*kept, registry);
  Json out = Json::object();
  auto tag = registry.recordTags.find(typeid(data));
  // A type that is not registered is written as plain UIData. The tag goes in ahead of the other
  // members because FirstTag looks at the first member only.
  out["$type"] = tag != registry.recordTags.end() ? tag->second : UIDataFormat::Tag("UIData");
  out["id"] = data.id;
  out["childrenIDs"] = data.childrenIDs;
  out["propertyData"] = BagJson(data.propertyData, registry);
  return out;
}

// The tag of an object when "$type" is its first member; empty otherwise.
bool FirstTag(const Json& object, std::string& tag, std::string& error) {
  // There are three outcomes: true with a tag, true with an empty tag when the object has none in
  // first place, and false with `error` set when the tag is not a text. Callers treat the empty
  // tag as the base kind, not as a failure.
  tag.clear();
  // The test for an empty object must come first, as begin() of one has no member to look at.
  if (object.empty() || object.begin().key() != "$type") return true;
  if (!object.begin().value().is_string()) {
    error = "a \"$type\" that is not a text";
    return false;
  }
  tag = object.begin().value().get<std::string>();
  return true;
}

// Notes for the members of `object` that the read did not keep: a "$type" that is not the
// first member, and (when `written` is given) any member the written form lacks.
void NoteIgnored(const Json& object, const Json* written, const std::string& where,
                 std::vector<std::string>* ignored) {
  if (!ignored) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Only names are compared, not values, so a member that was read but is written in another
    // form is not reported.
    const std::string& name = it.key();
    if (name == "$type") {
      if (it != object.begin())
        ignored->push_back(where + ": \"$type\" is not the first member; it is ignored");
      continue;
    }
    if (written && !written->contains(name))
      ignored->push_back(where + " has no field \"" + name + "\"; it is ignored");
  }
}

Json PropertyJson(const PropertyData& entry, const Registry& registry);

// A null result has two meanings: with `error` set the entry is bad, with `error` empty the item
// was a JSON null to be skipped. Callers must pass an empty `error` and test it rather than the
// pointer alone.
PropertyDataPtr ReadProperty(const Json& object, const Registry& registry, std::string& error,
                             const std::string& where = {},
                             std::vector<std::string>* ignored = nullptr) {
  if (object.is_null()) return nullptr;
  if (!object.is_object()) {
    error = "a property entry that is not an object";
    return nullptr;
  }
  std::string tag;
  if (!FirstTag(object, tag, error)) return nullptr;
  PropertyDataPtr entry;
  // Stays null for the plain entry and for a kept one; neither has a reader of its own, so reading
  // ends with the key for them.
  const PropertyKind* kind = nullptr;
  if (tag.empty()) {
    entry = std::make_shared<PropertyData>();
  } else if (tag == UIDataFormat::Tag("PropertyData")) {
    entry = std::make_shared<PropertyData>();
  } else if (IsUnknownOwnKind(tag, registry)) {
    auto kept = std::make_shared<UnknownPropertyData>();
    kept->stored = object;
    entry = std::move(kept);
  } else {
    auto it = registry.propertiesByTag.find(tag);
    if (it == registry.propertiesByTag.end()) {
      error = "unknown property kind \"" + tag + "\"";
      return nullptr;
    }
    // Points into the map, which is valid because the caller holds the lock and nothing is
    // registered meanwhile.
    kind = &it->second;
    entry = kind->create();
  }
  std::optional<std::string> key;
  if (!Member(object, "key", [&](const Json& v) { return ReadText(v, key, error); })) {
    return nullptr;
  }
  // An absent or null key leaves the key the new entry was made with.
  if (key) entry->key = *key;
  if (kind && !kind->read(*entry, object, error)) return nullptr;
  // The entry is written out again just to learn which members its kind knows, so this is done
  // only when notes are wanted. For a BoolPropertyData "k" in record "r" with an extra "size", the
  // written form has no "size" and the note reads: record "r", property "k" has no field "size";
  // it is ignored. A kept entry is written from its stored object and so lacks nothing.
  if (ignored) {
    // A member the kind's writer does not write back was not read into the entry.
    const Json written = PropertyJson(*entry, registry);
    NoteIgnored(object, &written, where + ", property \"" + entry->key + "\"", ignored);
  }
  return entry;
}

// Unlike ReadProperty, this refuses a JSON null, so a null result comes with a reason in `error`.
// That string must be empty on entry, as it is also used to judge each property entry.
UIDataPtr ReadRecord(const Json& object, const Registry& registry, std::string& error,
                     std::vector<std::string>* ignored = nullptr) {
  if (!object.is_object()) {
    error = "a record that is not an object";
    return nullptr;
  }
  std::string tag;
  if (!FirstTag(object, tag, error)) return nullptr;
  UIDataPtr record;
  // A second pointer to the same object as `record`, set only for a kept kind, so that the values
  // to compare with can be noted at the end.
  std::shared_ptr<UnknownUIData> kept;
  if (tag.empty()) {
    record = std::make_shared<UIData>();
  } else if (IsUnknownOwnKind(tag, registry)) {
    kept = std::make_shared<UnknownUIData>();
    kept->stored = object;
    record = kept;
  } else {
    auto it = registry.recordsByTag.find(tag);
    if (it == registry.recordsByTag.end()) {
      error = "unknown record kind \"" + tag + "\"";
      return nullptr;
    }
    record = it->second.create();
  }
  std::optional<std::string> id;
  if (!Member(object, "id", [&](const Json& v) { return ReadText(v, id, error); })) return nullptr;
  // A record keeps its fresh id when the stored one is missing.
  if (id) record->id = *id;
  auto children = object.find("childrenIDs");
  // A null list is treated like a missing one. The ids are stored as plain text and in order;
  // whether records with those ids exist is not checked here.
  if (children != object.end() && !children->is_null()) {
    if (!children->is_array()) {
      error = "\"childrenIDs\" that is not an array";
      return nullptr;
    }
    for (const auto& child : *children) {
      if (!child.is_string()) {
        error = "a child id that is not a text";
        return nullptr;
      }
      record->childrenIDs.push_back(child.get<std::string>());
    }
  }
  const std::string where = "record \"" + record->id + "\"";
  if (ignored) {
    // The same four names serve for each record kind, since no record kind has members of its own.
    // The null values are placeholders; only the names are looked up.
    const Json known = {
        {"$type", nullptr}, {"id", nullptr}, {"childrenIDs", nullptr}, {"propertyData", nullptr}};
    NoteIgnored(object, &known, where, ignored);
  }
  auto bag = object.find("propertyData");
  if (bag != object.end() && !bag->is_null()) {
    if (!bag->is_array()) {
      error = "\"propertyData\" that is not an array";
      return nullptr;
    }
    for (const auto& item : *bag) {
      auto entry = ReadProperty(item, registry, error, where, ignored);
      // Tested before the pointer, because a null entry without an error is merely a null item to
      // leave out.
      if (!error.empty()) return nullptr;
      if (entry) record->propertyData.push_back(std::move(entry));
    }
  }
  // Has to come after the id, the children and the bag have been filled. Noted any earlier, these
  // values would differ from the record's and KeptRecordJson would take an untouched record for an
  // edited one.
  if (kept) {
    kept->readId = kept->id;
    kept->readChildren = kept->childrenIDs;
    kept->readBag = kept->propertyData;
  }
  return record;
}

// The public operations let the caller pass null when the reason is of no interest.
void SetError(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
}

}  // namespace

// Builds the .NET form of a type name, with the namespace in front and the assembly after a comma:
// "UIData" becomes "Quorvanta.UI.ResourceUI.UIData, Assembly-CSharp". Takes no lock, so it can be
// called while the registry's lock is held.
std::string UIDataFormat::Tag(std::string_view className) {
  std::string tag = "Quorvanta.UI.ResourceUI.";
  tag += className;
  tag += ", Assembly-CSharp";
  return tag;
}

std::string UIDataFormat::KindName(const UIData& data) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto tag = registry.recordTags.find(typeid(data));
  if (tag == registry.recordTags.end()) return "UIData";
  const std::string prefix = "Quorvanta.UI.ResourceUI.";
  // Undoes Tag: cuts the prefix by its length, then everything from the comma on, so the tag of
  // UIDataRoot gives "UIDataRoot". The prefix is not checked, so record kinds have to be
  // registered with tags that begin with it.
  std::string name = tag->second.substr(prefix.size());
  return name.substr(0, name.find(','));
}

// Goes from type to tag to factory, and gives null when the type is not registered. If two types
// were registered with one tag, both would get what the later factory makes.
UIDataPtr UIDataFormat::Create(std::type_index kind) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto tag = registry.recordTags.find(kind);
  if (tag == registry.recordTags.end()) return nullptr;
  auto found = registry.recordsByTag.find(tag->second);
  return found == registry.recordsByTag.end() ? nullptr : found->second.create();
}

// Registering a tag again replaces its factory. Giving a type a second tag changes what is written
// from then on, while records with the old tag can still be read. `create` runs under the
// registry's lock and must return a record, not null.
void UIDataFormat::RegisterRecord(std::string tag, std::type_index kind, RecordFactory create) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  registry.recordTags[kind] = tag;
  registry.recordsByTag[tag] = RecordKind{tag, std::move(create)};
}

// Follows the same rules as RegisterRecord. `read` and `write` may cast the entry to the type of
// `kind` without a check only if `create` makes exactly that type.
void UIDataFormat::RegisterProperty(std::string tag, std::type_index kind, PropertyFactory create,
                                    PropertyReader read, PropertyWriter write) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  registry.propertyTags[kind] = tag;
  registry.propertiesByTag[tag] =
      PropertyKind{tag, std::move(create), std::move(read), std::move(write)};
}

std::string UIDataFormat::WriteList(const std::vector<UIDataPtr>& data) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  Json out = Json::array();
  for (const auto& record : data) {
    // Null records are left out, since ReadRecord would refuse a null item and with it the whole
    // list. Positions in the text can therefore differ from those in `data`.
    if (record) out.push_back(RecordJson(*record, registry));
  }
  return engine::DumpJson(out);
}

engine::Json UIDataFormat::WriteProperty(const PropertyData& entry) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  return PropertyJson(entry, registry);
}

PropertyDataPtr UIDataFormat::ReadProperty(const engine::Json& object, std::string* error) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  std::string reason;
  // The full qualification is needed: inside this member function the plain name would find the
  // member itself and not the free function above.
  PropertyDataPtr entry = Quorvanta::UI::ResourceUI::ReadProperty(object, registry, reason);
  // Within a record a null item is skipped, but here the caller asked for one entry, so it is
  // turned into an error. `error` is left untouched on success.
  if (!entry && reason.empty()) reason = "an empty property entry";
  if (!entry && error) *error = reason;
  return entry;
}

// Gives a bare object, not an array, so ReadList does not accept this text as it is.
std::string UIDataFormat::WriteRecord(const UIData& data) {
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  return engine::DumpJson(RecordJson(data, registry));
}

namespace {

// All or nothing: the first bad record ends the read and no records are returned. Notes collected
// up to that point stay in `ignored`.
std::optional<std::vector<UIDataPtr>> ReadRecordList(std::string_view json, std::string* error,
                                                     std::vector<std::string>* ignored) {
  if (json.empty()) {
    SetError(error, "empty text");
    return std::nullopt;
  }
  Json root;
  std::string reason;
  if (!engine::ParseJson(json, UIDataFormat::kMaxDepth, root, &reason)) {
    SetError(error, "malformed JSON: " + reason);
    return std::nullopt;
  }
  if (!root.is_array()) {
    SetError(error, "the root is not an array");
    return std::nullopt;
  }
  // Taken after parsing, so other threads are not kept waiting while a long text is parsed.
  Registry& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  std::vector<UIDataPtr> records;
  records.reserve(root.size());
  for (size_t i = 0; i < root.size(); ++i) {
    if (engine::IsTooDeep(root[i])) reason = "nesting too deep";
    // A reason set by the depth test skips the read, and both cases end in the same error below.
    // The index counts from 0, so "record 2" is the third.
    UIDataPtr record = reason.empty() ? ReadRecord(root[i], registry, reason, ignored) : nullptr;
    if (!record) {
      SetError(error, "record " + std::to_string(i) + ": " + reason);
      return std::nullopt;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::optional<std::vector<UIDataPtr>> UIDataFormat::ReadList(std::string_view json,
                                                             std::string* error) {
  return ReadRecordList(json, error, nullptr);
}

// The notes are added to what `ignored` already holds; it is not cleared first.
std::optional<std::vector<UIDataPtr>> UIDataFormatNotes::ReadList(std::string_view json,
                                                                  std::vector<std::string>& ignored,
                                                                  std::string* error) {
  return ReadRecordList(json, error, &ignored);
}

// The list is wrapped in an object: one answer "B" for "q1" gives
// {"Data":[{"id":"q1","answer":"B"}]}.
std::string UIDataFormat::WriteAnswerKey(const std::vector<AnswerKey>& answers) {
  Json list = Json::array();
  for (const auto& answer : answers) {
    Json item = Json::object();
    item["id"] = answer.id;
    item["answer"] = answer.answer;
    list.push_back(std::move(item));
  }
  Json out = Json::object();
  out["Data"] = std::move(list);
  return engine::DumpJson(out);
}

std::optional<std::vector<AnswerKey>> UIDataFormat::ReadAnswerKey(std::string_view json,
                                                                  std::string* error) {
  Json root;
  std::string reason;
  if (!engine::ParseJson(json, kMaxDepth, root, &reason)) {
    SetError(error, "malformed JSON: " + reason);
    return std::nullopt;
  }
  if (!root.is_object()) {
    SetError(error, "the root is not an object");
    return std::nullopt;
  }
  auto list = root.find("Data");
  // "answers" is a second accepted name, used when "Data" is missing or is not an array. Writing
  // uses "Data" alone.
  if (list == root.end() || !list->is_array()) list = root.find("answers");
  if (list == root.end() || !list->is_array()) {
    SetError(error, "no \"Data\" array");
    return std::nullopt;
  }
  std::vector<AnswerKey> answers;
  for (const auto& item : *list) {
    if (!item.is_object()) {
      SetError(error, "an answer that is not an object");
      return std::nullopt;
    }
    AnswerKey answer;
    std::optional<std::string> text;
    // A wrong type leaves the loop with `reason` set, which the test after the loop turns into an
    // error. A missing or null id is no error and becomes an empty text.
    if (!Member(item, "id", [&](const Json& v) { return ReadText(v, text, reason); })) break;
    answer.id = text.value_or("");
    // Needed because `text` is shared by both members: without it, an item {"id":"q1"} with no
    // answer would get "q1" as its answer.
    text.reset();
    if (!Member(item, "answer", [&](const Json& v) { return ReadText(v, text, reason); })) break;
    answer.answer = text.value_or("");
    answers.push_back(std::move(answer));
  }
  // Tells a loop that was broken off from one that ran to its end; the answers read before the bad
  // item are dropped.
  if (!reason.empty()) {
    SetError(error, reason);
    return std::nullopt;
  }
  return answers;
}

namespace {

// Writes a missing text as null, which ReadText turns back into an empty optional, while "" stays
// "".
Json OptionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// Reads an array of admin objects of one tag; untagged objects are of that class too.
template <class T, class ReadMembers>
std::optional<std::vector<T>> ReadAdminList(std::string_view json, const char* className,
                                            ReadMembers readMembers, std::string* error) {
  Json root;
  std::string reason;
  if (!engine::ParseJson(json, UIDataFormat::kMaxDepth, root, &reason)) {
    SetError(error, "malformed JSON: " + reason);
    return std::nullopt;
  }
  if (!root.is_array()) {
    SetError(error, "the root is not an array");
    return std::nullopt;
  }
  // These classes are not in the registry: the tag is compared directly and no lock is taken. A
  // tag of another class is an error, even one from this system's own namespace.
  const std::string expected = UIDataFormat::Tag(className);
  std::vector<T> list;
  for (const auto& item : root) {
    std::string tag;
    // FirstTag sets `reason` itself when the tag is not a text, so all three kinds of failure meet
    // in the one test further down.
    if (!item.is_object()) {
      reason = "an entry that is not an object";
    } else if (FirstTag(item, tag, reason) && !tag.empty() && tag != expected) {
      reason = "unknown kind \"" + tag + "\"";
    }
    T entry;
    // `readMembers` returns nothing and reports failure through `reason` alone. One bad entry
    // refuses the whole list.
    if (reason.empty()) readMembers(item, entry, reason);
    if (!reason.empty()) {
      SetError(error, reason);
      return std::nullopt;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

std::string UIDataFormat::WriteActionObjectAdminData(
    const std::vector<ActionObjectAdminData>& list) {
  Json out = Json::array();
  for (const auto& entry : list) {
    Json item = Json::object();
    // The plus sign is how .NET names a class nested in another. Reading compares with the same
    // text, so both places must change together.
    item["$type"] = Tag("UIRootLoader+ActionObjectAdminData");
    item["actionID"] = OptionalText(entry.actionID);
    // A missing list is written as null and an empty one as [], and the reader keeps them apart.
    item["expectedStateNames"] =
        entry.expectedStateNames ? Json(*entry.expectedStateNames) : Json(nullptr);
    out.push_back(std::move(item));
  }
  return engine::DumpJson(out);
}

std::optional<std::vector<ActionObjectAdminData>> UIDataFormat::ReadActionObjectAdminData(
    std::string_view json, std::string* error) {
  return ReadAdminList<ActionObjectAdminData>(
      json, "UIRootLoader+ActionObjectAdminData",
      [](const Json& item, ActionObjectAdminData& entry, std::string& reason) {
        if (!Member(item, "actionID",
                    [&](const Json& v) { return ReadText(v, entry.actionID, reason); }))
          return;
        Member(item, "expectedStateNames", [&](const Json& v) {
          // ReadArray fills a shared pointer while the entry holds an optional vector, so the
          // names pass through this local: null gives no list, [] an empty list, and ["a", null]
          // the two names "a" and "".
          std::shared_ptr<std::vector<std::string>> names;
          const bool ok = ReadArray<std::string>(
              v, names,
              [](const Json& text, std::string& out, std::string& textError) {
                std::optional<std::string> value;
                if (!ReadText(text, value, textError)) return false;
                out = value.value_or("");
                return true;
              },
              reason);
          // Assigned only after a complete read; on failure `reason` is already set and the entry
          // is dropped by ReadAdminList.
          if (ok) entry.expectedStateNames = names ? std::optional(*names) : std::nullopt;
          return ok;
        });
      },
      error);
}

std::string UIDataFormat::WriteInspectionTargetAdminData(
    const std::vector<InspectionTargetAdminData>& list) {
  Json out = Json::array();
  for (const auto& entry : list) {
    Json item = Json::object();
    item["$type"] = Tag("UIRootLoader+InspectionTargetAdminData");
    item["locationName"] = OptionalText(entry.locationName);
    // The member holds its document as a text inside the text, so it is escaped as a string and
    // not nested as an object.
    item["json"] = OptionalText(entry.json);
    out.push_back(std::move(item));
  }
  return engine::DumpJson(out);
}

std::optional<std::vector<InspectionTargetAdminData>> UIDataFormat::ReadInspectionTargetAdminData(
    std::string_view json, std::string* error) {
  return ReadAdminList<InspectionTargetAdminData>(
      json, "UIRootLoader+InspectionTargetAdminData",
      [](const Json& item, InspectionTargetAdminData& entry, std::string& reason) {
        if (!Member(item, "locationName",
                    [&](const Json& v) { return ReadText(v, entry.locationName, reason); }))
          return;
        // The text is taken as it stands and not parsed here, so a fault inside it does not show
        // at this point. An object given in place of a text is refused.
        Member(item, "json", [&](const Json& v) { return ReadText(v, entry.json, reason); });
      },
      error);
}

}  // namespace Quorvanta::UI::ResourceUI
