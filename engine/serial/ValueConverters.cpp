/*
 * Converts small engine value types and plain dictionaries to and from Json. Most types share one
 * template driven by a table of key and member pointer; bounds nest two vectors through the shared
 * Vector3Form, and dictionaries become arrays of entries. The Read methods work on a copy or a
 * fresh container and store it at the end, so an exception that escapes on the way leaves the
 * caller's storage as it was. The Make functions build the tables, and ValueConverters gathers
 * their results into one list.
 */
#include "engine/serial/ValueConverters.h"

#include <string>
#include <typeindex>
#include <utility>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"

namespace engine {

namespace {

// A value type written as an object of named numeric fields.
template <class T, class N>
class FieldsConverter final : public JsonConverter {
 public:
  // One row of the table: the JSON key and the member it is stored in. All members of one table
  // have the same numeric type N.
  struct Field {
    std::string key;
    N T::*member;
  };
  explicit FieldsConverter(std::vector<Field> fields) : fields_(std::move(fields)) {}

  // Compares exact C++ types, so a class derived from T is not matched.
  bool CanConvert(const JsonType& type) const override {
    return type.desc->cppType() == std::type_index(typeid(T));
  }
  // The value already in storage is the starting point, so storage must hold a constructed T. The
  // assignment happens after ReadValue returns, not field by field.
  void Read(ObjectReader& reader, const Json& json, const JsonType&, void* storage) const override {
    *static_cast<T*>(storage) = ReadValue(reader, json, *static_cast<const T*>(storage));
  }
  Json Write(ObjectWriter&, const void* storage, const JsonType&) const override {
    return WriteValue(*static_cast<const T*>(storage));
  }

  // Public and typed, so that BoundsConverter can read a nested vector without the JsonType and
  // void pointer of the Read interface. It works on its own copy: {"x": 5} read over (1, 2, 3)
  // returns (5, 2, 3).
  T ReadValue(ObjectReader& reader, const Json& json, T value) const {
    if (!json.is_object()) {
      reader.Fail(std::string("expected an object for a value of ") + typeid(T).name() + ", not " +
                  json.type_name());
    }
    // Driven by the table and not by the JSON members, so unknown members are ignored and their
    // order does not matter.
    for (const Field& f : fields_) {
      auto it = json.find(f.key);
      if (it == json.end()) continue;
      // N is known at compile time, so one branch is built: floating-point members go through a
      // double, integer members through int64_t. Either the conversion or the store into N can
      // refuse the value, and both cases fail with the key in the message.
      if constexpr (std::is_floating_point_v<N>) {
        std::optional<double> number = JsonToNumber(*it, /*lenient=*/true);
        if (!number || !TypeOf<N>().SetNumber(&(value.*f.member), *number)) {
          reader.Fail("\"" + f.key + "\" is not a fitting number");
        }
      } else {
        std::optional<int64_t> number = JsonToInteger(*it, /*lenient=*/true);
        if (!number || !TypeOf<N>().SetInt(&(value.*f.member), *number)) {
          reader.Fail("\"" + f.key + "\" is not a fitting integer");
        }
      }
    }
    return value;
  }
  // Adds the members in table order; the counterpart of ReadValue for nested use.
  Json WriteValue(const T& value) const {
    Json out = Json::object();
    for (const Field& f : fields_) {
      // Floats go through FloatToJson, while other member types are assigned to the Json directly.
      if constexpr (std::is_same_v<N, float>) {
        out[f.key] = FloatToJson(value.*f.member);
      } else {
        out[f.key] = value.*f.member;
      }
    }
    return out;
  }

 private:
  std::vector<Field> fields_;
};

using Vector3Fields = FieldsConverter<Vector3, float>;

// One Vector3 converter, built on the first call and then shared by MakeVector3Converter and both
// directions of BoundsConverter, so a vector has the same form alone and inside bounds.
std::shared_ptr<const Vector3Fields> Vector3Form() {
  static const auto form = std::make_shared<const Vector3Fields>(std::vector<Vector3Fields::Field>{
      {"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}});
  return form;
}

// Not a FieldsConverter, because its two members are vectors and not numbers.
class BoundsConverter final : public JsonConverter {
 public:
  bool CanConvert(const JsonType& type) const override {
    return type.desc->cppType() == std::type_index(typeid(Bounds));
  }
  void Read(ObjectReader& reader, const Json& json, const JsonType&, void* storage) const override {
    if (!json.is_object())
      reader.Fail(std::string("expected an object for bounds, not ") + json.type_name());
    // Partial input merges at both levels: {"center": {"x": 1}} changes center.x alone and keeps
    // the rest of the center and the extents.
    Bounds value = *static_cast<const Bounds*>(storage);
    if (auto c = json.find("center"); c != json.end()) {
      value.center = Vector3Form()->ReadValue(reader, *c, value.center);
    }
    if (auto e = json.find("extents"); e != json.end()) {
      value.extents = Vector3Form()->ReadValue(reader, *e, value.extents);
    }
    *static_cast<Bounds*>(storage) = value;
  }
  Json Write(ObjectWriter&, const void* storage, const JsonType&) const override {
    const Bounds& value = *static_cast<const Bounds*>(storage);
    Json out = Json::object();
    out["center"] = Vector3Form()->WriteValue(value.center);
    out["extents"] = Vector3Form()->WriteValue(value.extents);
    return out;
  }
};

// Handles dictionaries through their TypeDesc, without knowing the key or value type at compile
// time. Keys are full JSON values here, so they need not be strings.
class DictionaryEntriesConverter final : public JsonConverter {
 public:
  bool CanConvert(const JsonType& type) const override {
    return type.desc->kind() == TypeKind::Dictionary && type.desc->isPlainContainer();
  }
  void Read(ObjectReader& reader, const Json& json, const JsonType& type,
            void* storage) const override {
    const TypeDesc& desc = *type.desc;
    // Null empties the dictionary instead of failing or leaving the old entries.
    if (json.is_null()) {
      desc.Clear(storage);
      return;
    }
    const Json* entries = &json;
    // An object is accepted as a wrapper whose array sits under kValuesKey. The dereference of the
    // iterator relies on Fail not returning when that key is absent.
    if (json.is_object()) {
      auto values = json.find(kValuesKey);
      if (values == json.end()) reader.Fail("expected an array of {\"Key\", \"Value\"} entries");
      entries = &*values;
    }
    if (!entries->is_array()) {
      reader.Fail(std::string("expected an array of {\"Key\", \"Value\"} entries, not ") +
                  entries->type_name());
    }
    // Entries are gathered in a new container, so the result replaces the old contents and does
    // not merge with them, unlike the field-wise types above.
    std::any box = desc.MakeDefault();
    void* map = desc.AddressIn(box);
    for (const Json& entry : *entries) {
      // The exception is carried out of the callback in this variable and handled after
      // InsertEntry has returned, so it does not unwind through InsertEntry.
      std::exception_ptr failure;
      InsertEntry(desc, map, [&](void* key, void* value) {
        try {
          if (!entry.is_object() || !entry.contains("Key")) {
            reader.Fail("a dictionary entry is an object with \"Key\" and \"Value\"");
          }
          reader.ReadValue(entry["Key"], *desc.key(), key);
          // A missing "Value" is accepted and leaves the value as InsertEntry supplied it; a
          // missing "Key" fails the entry.
          if (auto v = entry.find("Value"); v != entry.end()) {
            reader.ReadValue(*v, *desc.element(), value);
          }
          return true;
        } catch (...) {
          failure = std::current_exception();
          return false;
        }
      });
      // Handled per entry: if HandleFailure returns, the loop goes on with the next entry and the
      // good ones are kept.
      if (failure) reader.HandleFailure(failure, nullptr, {});
    }
    desc.Move(storage, map);
  }
  Json Write(ObjectWriter& writer, const void* storage, const JsonType& type) const override {
    const TypeDesc& desc = *type.desc;
    Json out = Json::array();
    // The try block is inside the callback so that one failing entry does not stop the rest. The
    // entry is appended as the last step, so a failure leaves no half-written one in the array.
    ForEachEntry(desc, storage, [&](const void* key, const void* value) {
      try {
        Json entry = Json::object();
        std::optional<Json> k = writer.WriteValue(key, *desc.key());
        std::optional<Json> v = writer.WriteValue(value, *desc.element());
        // A key the writer declines to write drops the whole entry, since it could not be read
        // back without one. A declined value is written as null and the key is kept.
        if (!k) return;
        entry["Key"] = std::move(*k);
        entry["Value"] = v ? std::move(*v) : Json();
        out.push_back(std::move(entry));
      } catch (...) {
        writer.HandleFailure(std::current_exception(), nullptr, {});
      }
    });
    return out;
  }
};

}  // namespace

std::shared_ptr<const JsonConverter> MakeVector2Converter() {
  using C = FieldsConverter<Vector2, float>;
  return std::make_shared<const C>(std::vector<C::Field>{{"x", &Vector2::x}, {"y", &Vector2::y}});
}

// Hands out the shared instance, where the other Make functions build a new converter on each
// call.
std::shared_ptr<const JsonConverter> MakeVector3Converter() {
  return Vector3Form();
}

std::shared_ptr<const JsonConverter> MakeVector4Converter() {
  using C = FieldsConverter<Vector4, float>;
  return std::make_shared<const C>(std::vector<C::Field>{
      {"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}});
}

std::shared_ptr<const JsonConverter> MakeQuaternionConverter() {
  using C = FieldsConverter<Quaternion, float>;
  return std::make_shared<const C>(std::vector<C::Field>{
      {"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}});
}

// The order affects writing alone. Reading looks members up by key, so a converter made for either
// order reads both forms.
std::shared_ptr<const JsonConverter> MakeColorConverter(ColorOrder order) {
  using C = FieldsConverter<Color, float>;
  if (order == ColorOrder::ARGB) {
    return std::make_shared<const C>(std::vector<C::Field>{
        {"a", &Color::a}, {"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}});
  }
  return std::make_shared<const C>(std::vector<C::Field>{
      {"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}});
}

std::shared_ptr<const JsonConverter> MakeRectConverter() {
  using C = FieldsConverter<Rect, float>;
  return std::make_shared<const C>(std::vector<C::Field>{
      {"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}});
}

// The one table here with int members, which takes the integer branches of FieldsConverter.
std::shared_ptr<const JsonConverter> MakeRectOffsetConverter() {
  using C = FieldsConverter<RectOffset, int>;
  return std::make_shared<const C>(std::vector<C::Field>{{"left", &RectOffset::left},
                                                         {"right", &RectOffset::right},
                                                         {"top", &RectOffset::top},
                                                         {"bottom", &RectOffset::bottom}});
}

std::shared_ptr<const JsonConverter> MakeBoundsConverter() {
  return std::make_shared<const BoundsConverter>();
}

std::shared_ptr<const JsonConverter> MakeMatrix4x4Converter() {
  using C = FieldsConverter<Matrix4x4, float>;
  // Pairs each row and column with its member, so the loops below can build the key and pick the
  // member from the same two indexes.
  float Matrix4x4::*const cells[4][4] = {
      {&Matrix4x4::m00, &Matrix4x4::m01, &Matrix4x4::m02, &Matrix4x4::m03},
      {&Matrix4x4::m10, &Matrix4x4::m11, &Matrix4x4::m12, &Matrix4x4::m13},
      {&Matrix4x4::m20, &Matrix4x4::m21, &Matrix4x4::m22, &Matrix4x4::m23},
      {&Matrix4x4::m30, &Matrix4x4::m31, &Matrix4x4::m32, &Matrix4x4::m33}};
  std::vector<C::Field> fields;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Row digit first: row 1, column 2 gives "m12" and cells[1][2]. The sixteen fields are
      // therefore written row by row.
      fields.push_back({"m" + std::to_string(row) + std::to_string(column), cells[row][column]});
    }
  }
  return std::make_shared<const C>(std::move(fields));
}

std::shared_ptr<const JsonConverter> MakeDictionaryEntriesConverter() {
  return std::make_shared<const DictionaryEntriesConverter>();
}

// Builds the full set; colorOrder reaches the colour converter and nothing else.
std::vector<std::shared_ptr<const JsonConverter>> ValueConverters(ColorOrder colorOrder) {
  return {
      MakeBoundsConverter(),     MakeColorConverter(colorOrder), MakeDictionaryEntriesConverter(),
      MakeMatrix4x4Converter(),  MakeQuaternionConverter(),      MakeRectConverter(),
      MakeRectOffsetConverter(), MakeVector2Converter(),         MakeVector3Converter(),
      MakeVector4Converter()};
}

}  // namespace engine
