#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names of the attributes that the engine and the serializers look for. Attributes are
// generic: any other name may be attached and tested the same way.
namespace attributes {
// On a component type: components of this type are left out of a written scene.
inline constexpr std::string_view kSceneSaverIgnore = "SceneSaverIgnoreAttribute";
// On a component type: a scene object carrying such a component is left out of a written
// scene, with all its components.
inline constexpr std::string_view kSceneSaverObjectIgnore = "SceneSaverObjectIgnoreAttribute";
// On a member: the object serializer neither writes nor reads it.
inline constexpr std::string_view kJsonIgnore = "JsonIgnoreAttribute";
// On a member or method: obsolete (the value is the message).
inline constexpr std::string_view kObsolete = "ObsoleteAttribute";
// On a method: deprecated (the value is the message).
inline constexpr std::string_view kDeprecated = "DeprecatedAttribute";
// On a field: the field utility leaves it out.
inline constexpr std::string_view kNonSerialized = "NonSerializedAttribute";
// On a non-public field: the field utility writes and reads it all the same.
inline constexpr std::string_view kSerializeField = "SerializeField";
}  // namespace attributes

struct Attribute {
  std::string name;
  std::string value;
};

// The attributes attached to one type, member or method, in the order they were added.
class AttributeSet {
 public:
  void Add(std::string name, std::string value = {});
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const Attribute* Find(std::string_view name) const;
  const std::vector<Attribute>& all() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Attribute> items_;
};

}  // namespace engine
