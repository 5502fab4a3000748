#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ArgumentError.h"

namespace Quorvanta {

// Copy-on-write operations on short arrays. None changes the given array: every
// operation that changes content returns a new one. A missing array is a null pointer;
// the reference forms are the same operations on an existing array.
class ArrayExtensions {
 public:
  // The elements, then the item; a missing array counts as empty.
  template <class T>
  static std::vector<T> Add(const std::vector<T>* array, const T& item) {
    std::vector<T> result = Copy(array);
    result.push_back(item);
    return result;
  }
  template <class T>
  static std::vector<T> Add(const std::vector<T>& array, const T& item) {
    return Add(&array, item);
  }
  // The elements, then all items in order; missing items throw "Added item is null".
  template <class T>
  static std::vector<T> Add(const std::vector<T>* array, const std::vector<T>* items) {
    if (items == nullptr) throw ArgumentError("Added item is null");
    std::vector<T> result = Copy(array);
    result.insert(result.end(), items->begin(), items->end());
    return result;
  }
  template <class T>
  static std::vector<T> Add(const std::vector<T>& array, const std::vector<T>& items) {
    return Add(&array, &items);
  }
  // Without the element at `index`; a position outside the elements throws
  // std::out_of_range.
  template <class T>
  static std::vector<T> RemoveAt(const std::vector<T>* array, int32_t index) {
    const size_t size = array ? array->size() : 0;
    if (index < 0 || static_cast<size_t>(index) >= size) ThrowIndex();
    std::vector<T> result = *array;
    result.erase(result.begin() + index);
    return result;
  }
  template <class T>
  static std::vector<T> RemoveAt(const std::vector<T>& array, int32_t index) {
    return RemoveAt(&array, index);
  }
  // Without the first element equal to the item (an equal copy when there is none); a
  // missing array gives an empty one.
  template <class T>
  static std::vector<T> Remove(const std::vector<T>* array, const T& item) {
    std::vector<T> result = Copy(array);
    auto found = std::find(result.begin(), result.end(), item);
    if (found != result.end()) result.erase(found);
    return result;
  }
  template <class T>
  static std::vector<T> Remove(const std::vector<T>& array, const T& item) {
    return Remove(&array, item);
  }
  // With the item at `index`, 0 to the length (the length appends); outside, throws
  // std::out_of_range.
  template <class T>
  static std::vector<T> Insert(const std::vector<T>* array, int32_t index, const T& item) {
    const size_t size = array ? array->size() : 0;
    if (index < 0 || static_cast<size_t>(index) > size) ThrowIndex();
    std::vector<T> result = Copy(array);
    result.insert(result.begin() + index, item);
    return result;
  }
  template <class T>
  static std::vector<T> Insert(const std::vector<T>& array, int32_t index, const T& item) {
    return Insert(&array, index, item);
  }
  // A new empty array; the given one is not emptied.
  template <class T>
  static std::vector<T> Clear(const std::vector<T>* /*array*/) {
    return {};
  }
  template <class T>
  static std::vector<T> Clear(const std::vector<T>& /*array*/) {
    return {};
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* array) {
    return array == nullptr || array->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& array) {
    return array.empty();
  }
  // Missing or empty: throws "Array is null or empty".
  template <class T>
  static const T& First(const std::vector<T>* array) {
    if (IsNullOrEmpty(array)) throw ArgumentError("Array is null or empty");
    return array->front();
  }
  template <class T>
  static const T& First(const std::vector<T>& array) {
    return First(&array);
  }
  template <class T>
  static const T& Last(const std::vector<T>* array) {
    if (IsNullOrEmpty(array)) throw ArgumentError("Array is null or empty");
    return array->back();
  }
  template <class T>
  static const T& Last(const std::vector<T>& array) {
    return Last(&array);
  }
  // False for a missing or empty array; otherwise whether an element equals the item.
  template <class T>
  static bool Contains(const std::vector<T>* array, const T& item) {
    return array != nullptr && std::find(array->begin(), array->end(), item) != array->end();
  }
  template <class T>
  static bool Contains(const std::vector<T>& array, const T& item) {
    return Contains(&array, item);
  }
  // `length` copies of `value`; a negative length throws.
  template <class T>
  static std::vector<T> GetInitializedArray(int32_t length, const T& value) {
    if (length < 0) throw ArgumentError("Arithmetic operation resulted in an overflow.", "length");
    return std::vector<T>(static_cast<size_t>(length), value);
  }

 private:
  template <class T>
  static std::vector<T> Copy(const std::vector<T>* array) {
    return array ? *array : std::vector<T>{};
  }
  [[noreturn]] static void ThrowIndex() {
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the "
        "size of the collection. (Parameter 'index')");
  }
};

// Null-or-empty test of a list; a missing list is a null pointer.
class ListExtensions {
 public:
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) {
    return list == nullptr || list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
  }
};

}  // namespace Quorvanta
