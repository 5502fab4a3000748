#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quorvanta::UI::ResourceUI {

// One typed setting of an authored UI record, stored under a key. Kinds add the value.
class PropertyData {
 public:
  PropertyData() = default;
  explicit PropertyData(std::string key_) : key(std::move(key_)) {}
  virtual ~PropertyData() = default;

  // A new entry of the same kind with the same key and value.
  virtual std::shared_ptr<PropertyData> Clone() const {
    return std::make_shared<PropertyData>(key);
  }

  std::string key;
};

using PropertyDataPtr = std::shared_ptr<PropertyData>;
using PropertyBag = std::vector<PropertyDataPtr>;

// Operations on one bag. Keys match by exact text; kinds match by exact runtime kind
// (derived kinds do not match). Lookups take the first match in bag order.
namespace PropertyDataExtensions {

inline bool IsKind(const PropertyData& entry, std::type_index kind) {
  return std::type_index(typeid(entry)) == kind;
}

inline bool HasPropertyData(const PropertyBag& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && e->key == key; });
}
inline bool HasPropertyData(const PropertyBag& list, const std::string& key, std::type_index kind) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& e) { return e && e->key == key && IsKind(*e, kind); });
}
inline bool HasPropertyData(const PropertyBag& list, std::type_index kind) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& e) { return e && IsKind(*e, kind); });
}
template <class T>
bool HasPropertyData(const PropertyBag& list, const std::string& key) {
  return HasPropertyData(list, key, typeid(T));
}
template <class T>
bool HasPropertyData(const PropertyBag& list) {
  return HasPropertyData(list, std::type_index(typeid(T)));
}

inline PropertyDataPtr GetPropertyData(const PropertyBag& list, const std::string& key) {
  for (const auto& e : list) {
    if (e && e->key == key) return e;
  }
  return nullptr;
}
inline PropertyDataPtr GetPropertyData(const PropertyBag& list, std::type_index kind) {
  for (const auto& e : list) {
    if (e && IsKind(*e, kind)) return e;
  }
  return nullptr;
}
// The first entry with the key when it is a T (or derived), else none.
template <class T>
std::shared_ptr<T> GetPropertyData(const PropertyBag& list, const std::string& key) {
  return std::dynamic_pointer_cast<T>(GetPropertyData(list, key));
}
template <class T>
std::shared_ptr<T> GetPropertyData(const PropertyBag& list) {
  return std::static_pointer_cast<T>(GetPropertyData(list, std::type_index(typeid(T))));
}

// Replaces the first entry with `data`'s key in place, or appends `data`. A null has no key
// to match: the list stays as it is.
inline PropertyBag& SetPropertyData(PropertyBag& list, PropertyDataPtr data) {
  if (!data) return list;
  for (auto& e : list) {
    if (e && e->key == data->key) {
      e = std::move(data);
      return list;
    }
  }
  list.push_back(std::move(data));
  return list;
}
// Replaces the first entry of `data`'s exact kind in place, or appends `data`. A null has no
// kind to match: the list stays as it is.
inline PropertyBag& SetPropertyDataOfType(PropertyBag& list, PropertyDataPtr data) {
  if (!data) return list;
  const PropertyData& added = *data;
  const std::type_index kind(typeid(added));
  for (auto& e : list) {
    if (e && IsKind(*e, kind)) {
      e = std::move(data);
      return list;
    }
  }
  list.push_back(std::move(data));
  return list;
}
inline PropertyBag& DeletePropertyData(PropertyBag& list, const std::string& key) {
  std::erase_if(list, [&](const auto& e) { return e && e->key == key; });
  return list;
}
inline PropertyBag& DeletePropertyDataOfType(PropertyBag& list, std::type_index kind) {
  std::erase_if(list, [&](const auto& e) { return e && IsKind(*e, kind); });
  return list;
}
inline PropertyBag& DeleteOverridePropertyDataOfType(PropertyBag& list, std::type_index kind) {
  return DeletePropertyDataOfType(list, kind);
}
inline PropertyBag& DeleteAllPropertyData(PropertyBag& list) {
  list.clear();
  return list;
}

}  // namespace PropertyDataExtensions
}  // namespace Quorvanta::UI::ResourceUI
