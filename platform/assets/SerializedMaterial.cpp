/*
 * Stores material properties in one dictionary per value type, plus a list that keeps the order of
 * their names. Add sorts a value into its dictionary by its runtime type, and GetValue searches
 * the colour, float and vector dictionaries in turn. The registration makes the dictionaries and
 * the struct known to the type registry, with descriptions marked as not serialized.
 */
#include "platform/assets/SerializedMaterial.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(SerializedMaterial) {
  RegisterSerializableDictionary<StringStringDictionary>(
      "Quorvanta.WebPlatform.StringStringDictionary", kSystemModule, registry);
  RegisterSerializableDictionary<StringColorDictionary>(
      "Quorvanta.WebPlatform.StringColorDictionary", kSystemModule, registry);
  RegisterSerializableDictionary<StringFloatDictionary>(
      "Quorvanta.WebPlatform.StringFloatDictionary", kSystemModule, registry);
  RegisterSerializableDictionary<StringVector3Dictionary>(
      "Quorvanta.WebPlatform.StringVector3Dictionary", kSystemModule, registry);
  RegisterSerializableDictionary<StringIntDictionary>("Quorvanta.WebPlatform.StringIntDictionary",
                                                      kSystemModule, registry);
  engine::RegisterStruct<SerializedMaterial>("Quorvanta.WebPlatform.SerializedMaterial",
                                             kSystemModule, registry)
      .Field("name", &SerializedMaterial::name)
      .Field("initialized", &SerializedMaterial::initialized)
      .Field("textures", &SerializedMaterial::textures)
      .Field("colors", &SerializedMaterial::colors)
      .Field("floats", &SerializedMaterial::floats)
      .Field("vector", &SerializedMaterial::vector)
      .Field("types", &SerializedMaterial::types)
      .Field("properties", &SerializedMaterial::properties)
      .Field("scales", &SerializedMaterial::scales)
      .Field("offsets", &SerializedMaterial::offsets)
      .Field("descriptions", &SerializedMaterial::descriptions)
      .NonSerialized()
      .Field("shader", &SerializedMaterial::shader);
}

namespace {

// Removing the key first means that Add always meets a free key, whether or not a value was there
// before.
template <class D, class V>
void Put(D& dictionary, const std::string& key, const V& value) {
  dictionary.Remove(key);
  dictionary.Add(key, value);
}

}  // namespace

// The pointer form of any_cast gives null on a mismatch instead of throwing, and it needs the
// exact type: 0.5f is stored as a float, while 0.5 is a double and is ignored.
void SerializedMaterial::Add(const std::string& key, const std::any& value) {
  if (const auto* c = std::any_cast<engine::Color>(&value)) {
    Put(colors, key, *c);
  } else if (const auto* f = std::any_cast<float>(&value)) {
    Put(floats, key, *f);
  } else if (const auto* v3 = std::any_cast<engine::Vector3>(&value)) {
    Put(vector, key, *v3);
  } else if (const auto* v2 = std::any_cast<engine::Vector2>(&value)) {
    // Widened to share the vector dictionary: (2, 3) is stored as (2, 3, 0) and GetValue returns
    // it as a Vector3.
    Put(vector, key, engine::Vector3(v2->x, v2->y, 0.0f));
  } else {
    // Leaving here keeps the name of an ignored value out of properties.
    return;
  }
  // A name keeps the position of its first Add, so replacing a value does not change the order of
  // application.
  if (std::find(properties.begin(), properties.end(), key) == properties.end())
    properties.push_back(key);
}

std::optional<SerializedMaterial::Value> SerializedMaterial::GetValue(
    const std::string& key) const {
  // Texture URLs, scales and offsets are not searched, so a key found only there gives nullopt.
  engine::Color c;
  if (colors.TryGetValue(key, c)) return Value(c);
  float f = 0.0f;
  if (floats.TryGetValue(key, f)) return Value(f);
  engine::Vector3 v;
  if (vector.TryGetValue(key, v)) return Value(v);
  return std::nullopt;
}

void SerializedMaterial::SetShader(const std::string& name_) {
  // The name is stored as given, without checking that such a shader exists.
  shader = name_;
}

}  // namespace Quorvanta::WebPlatform
