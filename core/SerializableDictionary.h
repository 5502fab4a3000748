#pragma once

#include <tsl/ordered_map.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ArgumentError.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta {

// A dictionary that passes through the field utility, which stores records and lists:
// its entries are copied into the two parallel lists `keys` and `values` just before it
// is written, and read back from them just after it is read. Between the save hook and
// the next change the i-th key and value are the i-th entry; otherwise only the
// dictionary itself is authoritative. Entries enumerate in the order they were added.
//
// Named dictionary types (a subclass per key and value type) are registered with
// RegisterSerializableDictionary, so that records can hold them as fields.
template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using Map = tsl::ordered_map<TKey, TValue>;
  using const_iterator = typename Map::const_iterator;

  std::vector<TKey> keys;
  std::vector<TValue> values;

  // Adds an entry; a key already present throws ArgumentError and changes nothing.
  void Add(const TKey& key, const TValue& value) {
    if (!map_.emplace(key, value).second) {
      throw ArgumentError("An item with the same key has already been added.", "key");
    }
  }
  // Removes the entry of the key; false when there is none.
  bool Remove(const TKey& key) { return map_.erase(key) > 0; }
  bool ContainsKey(const TKey& key) const { return map_.find(key) != map_.end(); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto found = map_.find(key);
    if (found == map_.end()) return false;
    value = found->second;
    return true;
  }
  // The value of the key, added with a default value when absent.
  TValue& operator[](const TKey& key) { return map_[key]; }
  // The value of the key; an absent key throws std::out_of_range.
  const TValue& at(const TKey& key) const {
    auto found = map_.find(key);
    if (found == map_.end())
      throw std::out_of_range("The given key was not present in the dictionary.");
    return found->second;
  }
  size_t Count() const { return map_.size(); }
  void Clear() { map_.clear(); }
  const_iterator begin() const { return map_.cbegin(); }
  const_iterator end() const { return map_.cend(); }
  const Map& entries() const { return map_; }

  // Before writing: the lists become the entries, in enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : map_) {
      keys.push_back(key);
      values.push_back(value);
    }
  }
  // After reading: the dictionary becomes the pairs of the lists, in list order. Lists
  // of different lengths throw and leave the dictionary empty; a repeated key throws the
  // duplicate-key error, keeping the pairs added before it.
  void OnAfterDeserialize() {
    map_.clear();
    if (keys.size() != values.size()) {
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and "
                               "value types are serializable.");
    }
    for (size_t i = 0; i < keys.size(); ++i)
      Add(keys[i], values[i]);
  }

 private:
  Map map_;
};

// Registers a dictionary type D (SerializableDictionary<K, V> or a class derived from it)
// as a value record whose stored form is its two lists, with the hooks that fill them.
template <class D>
engine::TypeBuilder<D> RegisterSerializableDictionary(std::string fullName, std::string moduleName,
                                                      engine::Registry& registry) {
  using K = std::remove_cvref_t<decltype(std::declval<D&>().keys.front())>;
  using V = std::remove_cvref_t<decltype(std::declval<D&>().values.front())>;
  using Base = SerializableDictionary<K, V>;
  static_assert(std::is_base_of_v<Base, D>, "D must be a SerializableDictionary");
  // The registry must see a record (its lists), not a map it would store by itself.
  static_assert(!engine::detail::DictionaryLike<D>);
  auto builder = engine::RegisterStruct<D>(std::move(fullName), std::move(moduleName), registry);
  builder.template Field<std::vector<K>>("keys", &Base::keys)
      .template Field<std::vector<V>>("values", &Base::values)
      .SerializationHooks(&Base::OnBeforeSerialize, &Base::OnAfterDeserialize);
  return builder;
}

}  // namespace Quorvanta
