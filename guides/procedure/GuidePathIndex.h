#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

inline const std::string& PathKey(const std::string& id) {
  return id;
}
inline const UIData* PathKey(const UIDataPtr& card) {
  return card.get();
}

// The first position of each entry of a path the guide state keeps as a plain vector, so
// that a lookup does not search the path. Others may change the vector too: the index is
// rebuilt whenever the vector no longer looks like the one it describes (its storage, size,
// first or last entry), and a hit is checked against the vector before it is answered.
template <class T>
class GuidePathIndex {
 public:
  using Key = std::decay_t<decltype(PathKey(std::declval<const T&>()))>;

  // The first position of `key` in `path`; path.size() when it is not on it.
  size_t Find(const std::vector<T>& path, const Key& key) {
    if (!Describes(path)) Build(path);
    auto hit = first_.find(key);
    if (hit != first_.end() && PathKey(path[hit->second]) != key) {
      Build(path);
      hit = first_.find(key);
    }
    return hit == first_.end() ? path.size() : hit->second;
  }

  // Appends `entry` to `path` and to the index.
  void PushBack(std::vector<T>& path, T entry) {
    const bool current = Describes(path);
    path.push_back(std::move(entry));
    if (!current) {
      built_ = false;
      return;
    }
    first_.try_emplace(PathKey(path.back()), path.size() - 1);
    Note(path);
  }

  // Drops the last entry of `path` and from the index.
  void PopBack(std::vector<T>& path) {
    if (path.empty()) return;
    const bool current = Describes(path);
    const Key key = PathKey(path.back());
    path.pop_back();
    if (!current) {
      built_ = false;
      return;
    }
    auto hit = first_.find(key);
    if (hit != first_.end() && hit->second == path.size()) first_.erase(hit);
    Note(path);
  }

 private:
  bool Describes(const std::vector<T>& path) const {
    if (!built_ || path.data() != data_ || path.size() != size_) return false;
    return path.empty() || (PathKey(path.front()) == front_ && PathKey(path.back()) == back_);
  }

  void Build(const std::vector<T>& path) {
    first_.clear();
    for (size_t i = 0; i < path.size(); ++i)
      first_.try_emplace(PathKey(path[i]), i);
    built_ = true;
    Note(path);
  }

  void Note(const std::vector<T>& path) {
    data_ = path.data();
    size_ = path.size();
    front_ = path.empty() ? Key{} : PathKey(path.front());
    back_ = path.empty() ? Key{} : PathKey(path.back());
  }

  bool built_ = false;
  const T* data_ = nullptr;
  size_t size_ = 0;
  Key front_{};
  Key back_{};
  std::unordered_map<Key, size_t> first_;
};

}  // namespace Quorvanta::UI::ResourceUI
