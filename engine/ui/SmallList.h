#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine::detail {

// A list that keeps its first N items inline, for the short per-object lists of the hot
// paths (a few components per object), without a heap allocation.
template <class T, size_t N = 8>
class SmallList {
 public:
  void push_back(const T& value) {
    if (size_ < N) {
      inline_[size_] = value;
    } else {
      overflow_.push_back(value);
    }
    ++size_;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const { return i < N ? inline_[i] : overflow_[i - N]; }
  void clear() {
    size_ = 0;
    overflow_.clear();
  }

  class Iterator {
   public:
    Iterator(const SmallList* list, size_t i) : list_(list), i_(i) {}
    const T& operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }

   private:
    const SmallList* list_;
    size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

 private:
  std::array<T, N> inline_{};
  std::vector<T> overflow_;
  size_t size_ = 0;
};

}  // namespace engine::detail
