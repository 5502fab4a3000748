#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/DelegateCallable.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Delegate;

namespace detail {

// Identity of a delegate made from an object and a member function, kept inline: the
// object, the member's bytes and a comparer made for the member's type.
struct BindKey {
  bool (*equals)(const BindKey&, const BindKey&) = nullptr;  // null: no identity
  const void* object = nullptr;
  alignas(void*) unsigned char member[2 * sizeof(void*)] = {};

  explicit operator bool() const { return equals != nullptr; }
  friend bool operator==(const BindKey& a, const BindKey& b) {
    return a.equals == b.equals && a.equals && a.equals(a, b);
  }
};

template <class C, class M>
bool MemberKeyEquals(const BindKey& a, const BindKey& b) {
  return a.object == b.object && *std::launder(reinterpret_cast<const M*>(a.member)) ==
                                     *std::launder(reinterpret_cast<const M*>(b.member));
}

template <class C, class M>
BindKey MakeBindKey(const C* object, M member) {
  static_assert(sizeof(M) <= sizeof(BindKey::member) && alignof(M) <= alignof(void*) &&
                std::is_trivially_copyable_v<M>);
  BindKey key;
  key.equals = &MemberKeyEquals<C, M>;
  key.object = object;
  ::new (static_cast<void*>(key.member)) M(member);
  return key;
}

uint64_t NextDelegateId();

template <class T>
struct IsDelegate : std::false_type {};
template <class... A>
struct IsDelegate<Delegate<A...>> : std::true_type {};

// The liveness record of `object` when it is (or, for an interface, turns out to be) an
// engine object; null otherwise.
template <class T>
std::shared_ptr<ObjectLife> LifeOfAny(const T* object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return LifeOf(object);
  } else if constexpr (std::is_polymorphic_v<T>) {
    return LifeOf(dynamic_cast<const Object*>(object));
  } else {
    return nullptr;
  }
}

}  // namespace detail

// A callback. Made from an object and a member function (`Bind`), it compares equal to
// every delegate made from the same object and member, so a listener can be removed by
// handing it in again. Made from a lambda it compares equal only to its own copies. One
// bound to an engine object (as target or as owner) is skipped once that object is
// destroyed. Calling an empty delegate does nothing.
template <class... Args>
class Delegate {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  template <class F>
  requires(!detail::IsDelegate<std::decay_t<F>>::value &&
           std::is_invocable_v<std::decay_t<F>&, Args...>)
      Delegate(F&& f)  // NOLINT(google-explicit-constructor)
      : fn_(std::forward<F>(f)), id_(detail::NextDelegateId()) {}

  // A lambda that lives only as long as `owner`, an engine object.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  &,
      Args... > Delegate(const Object* owner, F&& f)
      : fn_(std::forward<F>(f)),
  id_(detail::NextDelegateId()), life_(LifeOf(owner)) {
    tracked_ = life_ != nullptr;
  }

  // The same callback with other (compatible) parameter types; keeps its identity, so a
  // `Bind` made for a `const std::string&` listener still removes a `std::string` one.
  template <class... P>
  requires(!std::is_same_v<Delegate<P...>, Delegate> &&
           std::is_invocable_v<const std::function<void(P...)>&, Args...>)
      Delegate(const Delegate<P...>& other)  // NOLINT(google-explicit-constructor)
      : key_(other.key_),
        id_(other.id_),
        life_(other.life_),
        weak_(other.weak_),
        tracked_(other.tracked_),
        weakTracked_(other.weakTracked_) {
    if (other.fn_) {
      fn_ = detail::DelegateCallable<Args...>(
          [f = other.fn_](Args... args) { f(std::forward<Args>(args)...); });
    }
  }

  // Set, and its target or owner (if any) still alive.
  bool valid() const {
    if (!fn_) return false;
    if (tracked_ && !(life_ && life_->object)) return false;
    if (weakTracked_ && weak_.expired()) return false;
    return true;
  }
  explicit operator bool() const { return valid(); }
  bool empty() const { return !fn_; }

  void operator()(Args... args) const {
    if (valid()) fn_(std::forward<Args>(args)...);
  }
  void InvokeIfNotNull(Args... args) const { (*this)(std::forward<Args>(args)...); }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.key_ || b.key_) return a.key_ == b.key_;
    if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
    return a.id_ == b.id_;
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) { return a.empty(); }

 private:
  template <class... P>
  friend class Delegate;

  detail::DelegateCallable<Args...> fn_;
  detail::BindKey key_;
  uint64_t id_ = 0;
  std::shared_ptr<detail::ObjectLife> life_;
  std::weak_ptr<const void> weak_;
  bool tracked_ = false;
  bool weakTracked_ = false;

  template <class O, class C, class M, class F>
  static Delegate FromMember(const O* object, M member, F&& call,
                             std::shared_ptr<detail::ObjectLife> life) {
    Delegate d;
    d.fn_ = detail::DelegateCallable<Args...>(std::forward<F>(call));
    d.key_ = detail::MakeBindKey<C, M>(static_cast<const C*>(object), member);
    d.life_ = std::move(life);
    d.tracked_ = d.life_ != nullptr;
    return d;
  }
  template <class O, class C, class M, class F>
  static Delegate FromShared(const std::shared_ptr<O>& object, M member, F&& call) {
    Delegate d = FromMember<O, C>(object.get(), member, std::forward<F>(call), nullptr);
    d.weak_ = std::weak_ptr<const void>(object);
    d.weakTracked_ = true;
    return d;
  }

  template <class O, class C, class R, class... P>
  friend Delegate<P...> Bind(O* object, R (C::*member)(P...));
  template <class O, class C, class R, class... P>
  friend Delegate<P...> Bind(const O* object, R (C::*member)(P...) const);
  template <class O, class C, class R, class... P>
  friend Delegate<P...> Bind(const std::shared_ptr<O>& object, R (C::*member)(P...));
};

// A delegate calling `member` on `object`. When `object` is an engine object, the
// delegate is skipped once it is destroyed.
template <class O, class C, class R, class... P>
Delegate<P...> Bind(O* object, R (C::*member)(P...)) {
  static_assert(std::is_base_of_v<C, O>, "the member must belong to the object's class");
  C* target = object;
  return Delegate<P...>::template FromMember<O, C>(
      object, member, [target, member](P... args) { (target->*member)(std::forward<P>(args)...); },
      detail::LifeOfAny(object));
}

template <class O, class C, class R, class... P>
Delegate<P...> Bind(const O* object, R (C::*member)(P...) const) {
  static_assert(std::is_base_of_v<C, O>, "the member must belong to the object's class");
  const C* target = object;
  return Delegate<P...>::template FromMember<O, C>(
      object, member, [target, member](P... args) { (target->*member)(std::forward<P>(args)...); },
      detail::LifeOfAny(object));
}

// A delegate calling `member` on a shared record; skipped once the record is gone. It
// does not keep the record alive.
template <class O, class C, class R, class... P>
Delegate<P...> Bind(const std::shared_ptr<O>& object, R (C::*member)(P...)) {
  static_assert(std::is_base_of_v<C, O>, "the member must belong to the object's class");
  std::weak_ptr<O> weak = object;
  return Delegate<P...>::template FromShared<O, C>(object, member, [weak, member](P... args) {
    if (auto target = weak.lock()) {
      C* c = target.get();
      (c->*member)(std::forward<P>(args)...);
    }
  });
}

}  // namespace engine
