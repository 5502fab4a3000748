#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/SerializableDictionary.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::WebPlatform {

struct StringStringDictionary : SerializableDictionary<std::string, std::string> {};
struct StringColorDictionary : SerializableDictionary<std::string, engine::Color> {};
struct StringFloatDictionary : SerializableDictionary<std::string, float> {};
struct StringVector3Dictionary : SerializableDictionary<std::string, engine::Vector3> {};
struct StringIntDictionary : SerializableDictionary<std::string, int32_t> {};

// A stored material: a shader name, property values and, per texture property, the URL
// of its image on the content delivery network.
struct SerializedMaterial {
  // The kinds of `types`.
  enum Kind : int32_t { Colour = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };
  using Value = std::variant<engine::Color, float, engine::Vector3>;

  std::string name;
  bool initialized = false;
  StringStringDictionary textures;
  StringColorDictionary colors;
  StringFloatDictionary floats;
  StringVector3Dictionary vector;
  StringIntDictionary types;
  // Property names in the order they are applied.
  std::vector<std::string> properties;
  StringVector3Dictionary scales;
  StringVector3Dictionary offsets;
  // Text per property; never stored.
  StringStringDictionary descriptions;
  std::string shader = "Standard";

  // Store a colour, a float, or a 2- or 3-component vector (a 2-component one with z 0)
  // under `key`, replacing an older value, and list the name once. Values of other types
  // (or empty ones) are ignored; `types` is not set.
  void Add(const std::string& key, const std::any& value);
  void SetValue(const std::string& key, const std::any& value) { Add(key, value); }
  // The stored colour, else float, else vector.
  std::optional<Value> GetValue(const std::string& key) const;
  void SetShader(const std::string& name);
};

}  // namespace Quorvanta::WebPlatform
