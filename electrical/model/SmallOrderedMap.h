#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quorvanta::Electrical {

// An insertion-ordered map kept in one vector and searched linearly: a node holds a
// handful of states and properties, so a hash table would cost more than it saves (its
// buckets alone are an allocation per node). An empty map allocates nothing; the first
// entry makes room for kFirstRoom, so a node's few states or properties cost one
// allocation rather than one per doubling.
template <class Key, class Value>
class SmallOrderedMap {
 public:
  static constexpr size_t kFirstRoom = 4;
  using value_type = std::pair<Key, Value>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator find(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&key](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const Key& key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&key](const value_type& e) { return e.first == key; });
  }
  size_t count(const Key& key) const { return find(key) == end() ? 0 : 1; }
  bool contains(const Key& key) const { return find(key) != end(); }

  Value& at(const Key& key) {
    const iterator it = find(key);
    if (it == end()) throw std::out_of_range("SmallOrderedMap::at");
    return it->second;
  }
  const Value& at(const Key& key) const {
    const const_iterator it = find(key);
    if (it == end()) throw std::out_of_range("SmallOrderedMap::at");
    return it->second;
  }
  Value& operator[](const Key& key) {
    const iterator it = find(key);
    if (it != end()) return it->second;
    MakeRoom();
    entries_.emplace_back(key, Value{});
    return entries_.back().second;
  }

  // A new key goes last; a present one keeps its place and takes the value.
  template <class V>
  std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
    const iterator it = find(key);
    if (it != end()) {
      it->second = std::forward<V>(value);
      return {it, false};
    }
    MakeRoom();
    entries_.emplace_back(key, std::forward<V>(value));
    return {entries_.end() - 1, true};
  }
  // Removes `key`, keeping the order of the rest; the number removed.
  size_t erase(const Key& key) {
    const iterator it = find(key);
    if (it == end()) return 0;
    entries_.erase(it);
    return 1;
  }
  iterator erase(const_iterator position) { return entries_.erase(position); }

 private:
  void MakeRoom() {
    if (entries_.capacity() == 0) entries_.reserve(kFirstRoom);
  }

  std::vector<value_type> entries_;
};

}  // namespace Quorvanta::Electrical
