#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to an engine object. It reads null from the moment the object is
// destroyed (before its memory goes), so a stored reference never dangles. T may be an
// engine object type or an interface implemented by one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object)          // NOLINT(google-explicit-constructor)
      : object_(object), life_(LifeOf(AsObject(object))) {
    if (!life_) object_ = nullptr;
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(
      const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : object_(other.object_), life_(other.life_) {}

  // The object, or null when unset or destroyed.
  T* get() const { return life_ && life_->object ? object_ : nullptr; }
  // The engine object behind the handle, or null.
  Object* object() const { return life_ ? life_->object : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a null or destroyed engine object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  // A handle of another type to the same object, null when the object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  // Destroyed objects compare equal to null and to each other, as absent objects do.
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.object() == b.object();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;

  static const Object* AsObject(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<const Object*>(object);
    }
  }

  T* object_ = nullptr;
  std::shared_ptr<detail::ObjectLife> life_;
};

}  // namespace engine
