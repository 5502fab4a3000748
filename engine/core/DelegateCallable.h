#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

// The callable of a delegate: a type-erased `void(Args...)` that keeps a small callable
// (up to four pointers: a bound member with its object, a lambda capturing a few
// pointers) in its own storage and only a larger one on the heap. Like std::function it
// copies its callable with itself and calls it as a non-const lvalue.
//
// A callable kept inline moves with its holder: do not move a holder (by growing the
// vector that keeps it) while its callable runs.
template <class... Args>
class DelegateCallable {
 public:
  static constexpr std::size_t kInlineSize = 4 * sizeof(void*);

  DelegateCallable() = default;
  DelegateCallable(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, DelegateCallable>) explicit DelegateCallable(F&& f) {
    using T = std::decay_t<F>;
    // A null function pointer or an empty std::function makes an empty callable.
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value) {
      if (!f) return;
    }
    if constexpr (kInline<T>) {
      ::new (static_cast<void*>(buffer_)) T(std::forward<F>(f));
      ops_ = &kInlineOps<T>;
    } else {
      HeapSlot() = new T(std::forward<F>(f));
      ops_ = &kHeapOps<T>;
    }
  }

  DelegateCallable(const DelegateCallable& other) : ops_(other.ops_) {
    if (ops_) ops_->copy(buffer_, other.buffer_);
  }
  DelegateCallable(DelegateCallable&& other) noexcept : ops_(other.ops_) {
    if (ops_) {
      ops_->move(buffer_, other.buffer_);
      other.ops_ = nullptr;
    }
  }
  DelegateCallable& operator=(const DelegateCallable& other) {
    if (this != &other) {
      DelegateCallable copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  DelegateCallable& operator=(DelegateCallable&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other.ops_) {
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
      }
    }
    return *this;
  }
  ~DelegateCallable() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }

  void operator()(Args... args) const { ops_->invoke(buffer_, std::forward<Args>(args)...); }

  // Whether a callable of type F is kept without a heap allocation.
  template <class F>
  static constexpr bool kInline =
      sizeof(F) <= kInlineSize &&
      alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;

 private:
  struct Ops {
    void (*invoke)(void* storage, Args&&... args);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* storage) noexcept;
  };

  template <class T>
  static constexpr Ops kInlineOps{
      [](void* s, Args&&... args) {
        static_cast<void>(
            std::invoke(*std::launder(static_cast<T*>(s)), std::forward<Args>(args)...));
      },
      [](void* to, const void* from) { ::new (to) T(*std::launder(static_cast<const T*>(from))); },
      [](void* to, void* from) noexcept {
        T* source = std::launder(static_cast<T*>(from));
        ::new (to) T(std::move(*source));
        source->~T();
      },
      [](void* s) noexcept { std::launder(static_cast<T*>(s))->~T(); }};

  template <class T>
  static constexpr Ops kHeapOps{
      [](void* s, Args&&... args) {
        static_cast<void>(std::invoke(**static_cast<T**>(s), std::forward<Args>(args)...));
      },
      [](void* to, const void* from) {
        *static_cast<T**>(to) = new T(**static_cast<T* const*>(from));
      },
      [](void* to, void* from) noexcept { *static_cast<T**>(to) = *static_cast<T**>(from); },
      [](void* s) noexcept { delete *static_cast<T**>(s); }};

  void*& HeapSlot() { return *reinterpret_cast<void**>(buffer_); }
  void Reset() {
    if (ops_) std::exchange(ops_, nullptr)->destroy(buffer_);
  }

  const Ops* ops_ = nullptr;
  alignas(void*) mutable unsigned char buffer_[kInlineSize];
};

}  // namespace engine::detail
