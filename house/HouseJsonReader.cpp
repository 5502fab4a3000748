/*
 * Turns a house into JSON text and back, with a HouseModel::serializationHolder as the go-between
 * in both directions. The reading and writing serializers share their settings apart from type
 * names, and KeyedDictionaryConverter maps the model's dictionaries to JSON objects. Reading runs
 * in a fixed order: nesting depth is measured on the raw text, the text is deserialized, null list
 * entries are dropped, numbers are tested for finiteness, and the record check comes last. A
 * failure at one of these steps yields no holder and, if the caller passed an error string, a
 * reason.
 */
#include "house/HouseJsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/format/SceneSerializerContract.h"
#include "engine/serial/Json.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectSerializer.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/serial/ValueConverters.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseRecordCheck.h"
#include "house/Level.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"

namespace Quorvanta::House {

namespace {

// Used both for the scan of the raw text and as the serializer's own depth setting, so the two
// agree on what is too deep.
constexpr int kMaxDepth = 10;

// The unused pointer parameter selects the overload by key type: an int32_t key must be a decimal
// number, a string key is taken as it stands.
int32_t ParseId(engine::ObjectReader& reader, const std::string& key, int32_t*) {
  int64_t value = -1;
  const char* begin = key.data();
  const char* end = begin + key.size();
  auto [stop, ec] = std::from_chars(begin, end, value);
  // The first character is tested because from_chars accepts a minus sign, so "-5" is refused
  // here. Comparing stop with end refuses "12a", which would otherwise parse as 12. Parsing into
  // 64 bits lets 2147483648 be seen as too large instead of wrapping in the cast below.
  if (key.empty() || key.front() < '0' || key.front() > '9' || ec != std::errc() || stop != end ||
      value > std::numeric_limits<int32_t>::max()) {
    reader.Fail("the key '" + key + "' is not a decimal id");
  }
  return static_cast<int32_t>(value);
}

std::string ParseId(engine::ObjectReader&, const std::string& key, std::string*) {
  return key;
}

// One of the model's dictionaries, written as a JSON object keyed by id or level name.
template <class D>
class KeyedDictionaryConverter final : public engine::JsonConverter {
 public:
  using Key = std::remove_cvref_t<decltype(std::declval<D&>().keys.front())>;
  using Value = std::remove_cvref_t<decltype(std::declval<D&>().values.front())>;

  // Matches one exact C++ type, so every dictionary type needs its own instance in the settings.
  bool CanConvert(const engine::JsonType& type) const override {
    return type.info != nullptr && type.info->cppType() == std::type_index(typeid(D));
  }

  engine::Json Write(engine::ObjectWriter& writer, const void* storage,
                     const engine::JsonType&) const override {
    engine::Json out = engine::Json::object();
    // The dictionary's keys are unique: members are appended without the ordered object's
    // search for an equal key, which made writing a large list quadratic.
    typename engine::Json::object_t::Container& members = out.get_ref<engine::Json::object_t&>();
    members.reserve(static_cast<const D*>(storage)->Count());
    for (const auto& [key, value] : *static_cast<const D*>(storage)) {
      std::optional<engine::Json> record = writer.WriteValue(&value, engine::TypeOf<Value>());
      // A record for which the writer yields no value is left out together with its key.
      if (!record) continue;
      if constexpr (std::is_same_v<Key, std::string>) {
        members.emplace_back(key, std::move(*record));
      } else {
        members.emplace_back(std::to_string(key), std::move(*record));
      }
    }
    return out;
  }

  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType&,
            void* storage) const override {
    if (!json.is_object()) {
      reader.Fail(std::string("expected an object keyed by id, not ") + json.type_name());
    }
    // Entries gather in a local dictionary that replaces the target's contents in one move at the
    // end, so older entries of the target never mix with those of the document.
    D read;
    for (const auto& [key, value] : json.items()) {
      // Metadata members sit beside the records in the same object. Without this skip an id
      // dictionary would refuse them as bad ids and the level dictionary would take them for level
      // names.
      if (key == engine::kIdKey || key == engine::kTypeKey) continue;
      Key id = ParseId(reader, key, static_cast<Key*>(nullptr));
      // The key has been parsed by now, so a malformed id is refused even when its value is null.
      if (value.is_null()) continue;
      Value record{};
      reader.ReadValue(value, engine::TypeOf<Value>(), &record);
      // Keeps empty records out of the dictionary; code that walks the dictionaries follows the
      // pointers without a null test.
      if (!record) continue;
      // Compares parsed ids, not the text of the keys: "7" and "07" are different JSON names but
      // both give id 7.
      if (read.ContainsKey(id)) reader.Fail("the key '" + key + "' is used twice");
      read.Add(id, record);
    }
    *static_cast<D*>(storage) = std::move(read);
  }
};

bool Finite(float v) {
  return std::isfinite(v);
}
bool Finite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const engine::Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const engine::Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
template <class... T>
bool AllFinite(const T&... values) {
  // The fold picks the Finite overload for each argument's type and stops at the first value that
  // fails.
  return (Finite(values) && ...);
}

// The first record holding a number that is not finite, or empty.
std::string NonFinite(const HouseModel::serializationHolder& h) {
  // Dictionary records are followed without a null test because the converter adds no empty ones.
  // Entries of plain lists are tested first. The returned text, such as "wall 12", becomes the
  // start of the error message.
  for (const auto& [id, c] : h.cornerList)
    if (!Finite(c->position)) return "corner " + std::to_string(id);
  for (const auto& [id, s] : h.surfaceList) {
    if (!Finite(s->thickness)) return "wall " + std::to_string(id);
    for (const auto& a : s->myArches) {
      if (a && !AllFinite(a->LerpPosition, a->Width, a->Height, a->CurveStartHeight))
        return "an arch of wall " + std::to_string(id);
    }
  }
  for (const auto& [id, p] : h.propertyList) {
    if (!AllFinite(p->InteriorTiling, p->ExteriorTiling, p->TopTiling, p->SideCapTiling,
                   p->interiorColor, p->exteriorColor))
      return "surface property " + std::to_string(id);
  }
  for (const auto& [name, l] : h.LevelList)
    if (!Finite(l->heightOffGround)) return "level " + name;
  for (const auto& [id, f] : h.floorList) {
    if (!AllFinite(f->extrudeUpAmount, f->extrudeDownAmount, f->displayColor))
      return "floor " + std::to_string(id);
  }
  for (const auto& s : h.stairs) {
    if (s && !AllFinite(s->startPoint, s->endPoint, s->stairHeight, s->stairDepth, s->stairWidth,
                        s->LipHeight, s->LipOverhang))
      return "staircase " + std::to_string(s->UID);
  }
  for (const auto& r : h.roofs) {
    if (!r) continue;
    if (!AllFinite(r->LeftPoint, r->RightPoint, r->Length, r->CenterPosition, r->frontRidgeInset,
                   r->backRidgeInset, r->CenterHeight, r->FasciaThickness))
      return "roof " + std::to_string(r->UID);
    for (const auto& e : r->SlopeChangeLines) {
      if (e && !AllFinite(e->frontLeftOffset, e->backLeftOffset, e->frontRightOffset,
                          e->backRightOffset, e->Height, e->HouseEndInset, e->HouseStartInset))
        return "a slope line of roof " + std::to_string(r->UID);
    }
  }
  for (const auto& c : h.customCuouts) {
    if (!c) continue;
    if (!AllFinite(c->FrontSideDepth, c->BackSideDepth, c->centerPoint, c->planeNormal))
      return "custom cutout " + std::to_string(c->UID);
    // Mesh points are tested one by one, and a bad one is reported under the cutout's id.
    for (const auto& p : c->MeshPoints)
      if (!Finite(p)) return "custom cutout " + std::to_string(c->UID);
  }
  return {};
}

// Builds the settings shared by reading and writing; the handling of type names is the one thing
// that differs between them.
engine::ObjectSerializer MakeSerializer(engine::TypeNameHandling names) {
  {
    auto settings = std::make_shared<engine::SerializerSettings>();
    settings->typeNameHandling = names;
    settings->nullValueHandling = engine::NullValueHandling::Ignore;
    settings->matchMembersIgnoringCase = true;
    settings->maxDepth = kMaxDepth;
    // The contract is a long-lived instance this code does not own, so the shared pointer gets a
    // deleter that does nothing. An ordinary deleter would destroy that instance along with the
    // settings.
    settings->contract = std::shared_ptr<const engine::MemberContract>(
        &SceneSerializerContract::Instance(), [](const engine::MemberContract*) {});
    settings->converters = {std::make_shared<KeyedDictionaryConverter<CornerSerDict>>(),
                            std::make_shared<KeyedDictionaryConverter<SegmentSerDict>>(),
                            std::make_shared<KeyedDictionaryConverter<SurfaceSerDict>>(),
                            std::make_shared<KeyedDictionaryConverter<SurPropSerDictionary>>(),
                            std::make_shared<KeyedDictionaryConverter<FloorSerDict>>(),
                            std::make_shared<KeyedDictionaryConverter<LevelSerDict>>()};
    for (auto& converter : engine::ValueConverters())
      settings->converters.push_back(std::move(converter));
    // Every error refuses the document.
    settings->errorHandler = [](const engine::SerialError&) { return false; };
    return engine::ObjectSerializer(settings);
  }
}

// Built on the first call and reused afterwards; the language makes the initialization of a local
// static happen once even when threads race to it.
const engine::ObjectSerializer& Serializer() {
  static const engine::ObjectSerializer serializer = MakeSerializer(engine::TypeNameHandling::Auto);
  return serializer;
}

// Writes plain members: no member of the format holds a derived type.
const engine::ObjectSerializer& Writer() {
  static const engine::ObjectSerializer serializer = MakeSerializer(engine::TypeNameHandling::None);
  return serializer;
}

}  // namespace

// Gathers the stored part of the house into a holder and serializes that. Wall items, railings and
// the texture list have no place in the holder, so they are not written from the model's own
// lists. The staircase, roof and cutout vectors hold shared pointers, so the holder shares those
// records with the house for the length of the call.
std::optional<std::string> HouseJsonReader::Write(HouseModel& house, std::string* error) {
  auto holder = std::make_shared<HouseModel::serializationHolder>();
  holder->UID = house.UID;
  holder->cornerList = house.cornerList;
  holder->segmentList = house.segmentList;
  holder->surfaceList = house.surfaceList;
  holder->propertyList = house.propertyList;
  holder->LevelList = house.LevelList;
  holder->floorList = house.floorList;
  holder->stairs = house.StairCases;
  holder->roofs = house.roofList;
  holder->customCuouts = house.CustomCutouts;
  engine::JsonWriteResult result = Writer().Serialize(holder);
  if (!result.ok) {
    // The error pointer may be null, in which case the empty result alone reports the failure.
    if (error)
      *error = result.errors.empty() ? "the house was not written" : result.errors[0].message;
    return std::nullopt;
  }
  return result.text;
}

std::shared_ptr<HouseModel::serializationHolder> HouseJsonReader::Read(std::string_view text,
                                                                       std::string* error) {
  // Checked over the whole text: the reader checks only the members it reads.
  if (engine::NestsDeeperThan(text, kMaxDepth)) {
    if (error) *error = "the document nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return nullptr;
  }
  auto result = Serializer().Deserialize<std::shared_ptr<HouseModel::serializationHolder>>(text);
  // Deserializing can succeed and still give a null holder; that case has no error entry and gets
  // the "holds no house" message below.
  if (!result.ok() || !*result.value) {
    if (error) {
      if (result.errors.empty()) {
        *error = "the document holds no house";
      } else {
        // The first error is the one reported, led by its path in the document when it has one.
        const engine::SerialError& first = result.errors.front();
        *error = first.path.empty() ? first.message : first.path + ": " + first.message;
      }
    }
    return nullptr;
  }
  std::shared_ptr<HouseModel::serializationHolder> holder = *result.value;
  // A list entry written as null holds no record.
  const auto dropNull = [](auto& list) {
    // remove shifts the remaining entries forward in their order, and erase cuts off the leftover
    // tail.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  };
  // The roofs must be cleared of nulls before the loop over their slope lines further down, which
  // follows each roof pointer untested.
  dropNull(holder->stairs);
  dropNull(holder->roofs);
  dropNull(holder->customCuouts);
  for (const auto& [id, wall] : holder->surfaceList)
    dropNull(wall->myArches);
  for (const auto& roof : holder->roofs)
    dropNull(roof->SlopeChangeLines);
  if (std::string where = NonFinite(*holder); !where.empty()) {
    if (error) *error = where + " holds a number that is not finite";
    return nullptr;
  }
  // An empty text means the records were accepted. The limits are those of the current world at
  // the time of the call.
  if (std::string why = HouseRecordCheck::Refusal(*holder, HouseLimits::Current()); !why.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  return holder;
}

}  // namespace Quorvanta::House
