/*
 * Turns C++ classes, structs and enums into TypeInfo entries through typed, chainable builders. A
 * Register function adds the type to the registry, installs the casts and factories its C++ type
 * allows, and hands the result to a builder. The builder wraps member pointers and callables in
 * type-erased functions that take the object as void* and values as std::any. Modifiers depend on
 * call order, because they act on whatever was declared last. When the registry refuses a type,
 * the chain still runs, on a private TypeInfo that the builder owns.
 */
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"

namespace engine {

// Declarations are enough to register plain records. A T that derives from one of these brings the
// full definition with it, which the casts below need.
class Component;
class Object;

namespace detail {

// How a method parameter of type P travels in a std::any.
template <class P, class = void>
struct MethodArgument {
  static_assert(AlwaysFalse<P>::value,
                "a method argument is bool, int32_t, float, std::string or an engine object "
                "pointer");
};
// The box must hold exactly P, since std::any_cast converts nothing: a box with the int32_t 2 is
// refused by a float parameter.
template <class P>
struct MethodArgument<P, std::enable_if_t<std::is_same_v<P, bool> || std::is_same_v<P, int32_t> ||
                                          std::is_same_v<P, float>>> {
  using Boxed = P;
  static std::optional<P> Unbox(const std::any& a, std::string* error) {
    if (const P* v = std::any_cast<P>(&a)) return *v;
    if (error) *error = std::string("the method takes a ") + typeid(P).name() + " argument";
    return std::nullopt;
  }
};
template <>
struct MethodArgument<std::string> {
  using Boxed = std::string;
  static std::optional<std::string> Unbox(const std::any& a, std::string* error) {
    if (const std::string* v = std::any_cast<std::string>(&a)) return *v;
    // A string literal put in a std::any is stored as const char*, so that form is accepted too. A
    // null pointer becomes empty text.
    if (const char* const* c = std::any_cast<const char*>(&a)) return std::string(*c ? *c : "");
    if (error) *error = "the method takes a text argument";
    return std::nullopt;
  }
};
template <class C>
struct MethodArgument<C*, std::enable_if_t<std::is_class_v<C>>> {
  using Boxed = Object*;
  // An empty optional means refusal, while an optional holding a null pointer is a valid null
  // argument. The box must hold C* or Object* exactly: a pointer boxed as some class derived from
  // C is refused, but the same object boxed as Object* passes through the dynamic_cast.
  static std::optional<C*> Unbox(const std::any& a, std::string* error) {
    if (C* const* direct = std::any_cast<C*>(&a)) return *direct;
    if (Object* const* object = std::any_cast<Object*>(&a)) {
      if (*object == nullptr) return static_cast<C*>(nullptr);
      if (C* typed = dynamic_cast<C*>(*object)) return typed;
      if (error) *error = "the object argument is not of the parameter's type";
      return std::nullopt;
    }
    if (error) *error = "the method takes an object argument (engine::Object*)";
    return std::nullopt;
  }
};

// Yields void unless there is exactly one parameter. For one parameter, const and reference are
// stripped, so a method taking const std::string& uses MethodArgument<std::string>.
template <class... A>
struct FirstArg {
  using Type = void;
};
template <class A>
struct FirstArg<A> {
  using Type = std::remove_cv_t<std::remove_reference_t<A>>;
};

// Calls fn(args...) with the boxed argument unpacked, for zero or one parameter.
template <class... A, class Fn>
bool CallWithArgument(const std::any& argument, std::string* error, Fn&& fn) {
  static_assert(sizeof...(A) <= 1, "a method takes no argument or one");
  if constexpr (sizeof...(A) == 0) {
    // An argument the method cannot take is an error and is not silently dropped, so the method
    // does not run.
    if (argument.has_value()) {
      if (error) *error = "the method takes no argument";
      return false;
    }
    fn();
  } else {
    using P = typename FirstArg<A...>::Type;
    // The unpacked value lives in this optional until fn returns, so a method that takes it by
    // reference must not keep that reference. An empty box is refused here, for pointer parameters
    // as well: a null object has to be boxed as a null pointer.
    std::optional<P> value = MethodArgument<P>::Unbox(argument, error);
    if (!value) return false;
    fn(*value);
  }
  return true;
}

// The type a caller should put in the box. For a Wire* parameter this is Object*, not Wire*;
// ParameterClass then tells which class is really wanted. No value means the method takes no
// argument.
template <class... A>
std::optional<std::type_index> BoxedArgumentType() {
  if constexpr (sizeof...(A) == 0) {
    return std::nullopt;
  } else {
    return std::type_index(typeid(typename MethodArgument<typename FirstArg<A...>::Type>::Boxed));
  }
}

// Has a value only for a single pointer parameter: Wire* gives Wire, while float or an empty
// parameter list gives none.
template <class... A>
std::optional<std::type_index> ParameterClass() {
  if constexpr (sizeof...(A) == 1) {
    using P = typename FirstArg<A...>::Type;
    if constexpr (std::is_pointer_v<P>) return std::type_index(typeid(std::remove_pointer_t<P>));
  }
  return std::nullopt;
}

}  // namespace detail

// Fills in one registered type. Obtained from RegisterClass, RegisterStruct or
// RegisterEnum; every call returns the builder, so a type is declared in one chain:
//
//   engine::RegisterClass<Wire>("Quorvanta.Electrical.Wire", "Assembly-CSharp", registry)
//       .Base<ElectricalComponent>()
//       .Field("length", &Wire::length)
//       .Field("cache", &Wire::cache).JsonIgnore()
//       .Property("resistance", &Wire::resistance, &Wire::resistance)
//       .Method("Break", &Wire::Break);
//
// Modifiers (Attribute, JsonIgnore, Obsolete, NonSerialized, SerializeField, NonPublic,
// Deprecated) apply to the member or method declared just before them; type attributes
// go through TypeAttribute. Members are kept in declaration order.
template <class T>
class TypeBuilder {
  static_assert(std::is_class_v<T>, "enums are registered with RegisterEnum");

 public:
  // A null info means Registry::Add refused the type. Giving the chain a real TypeInfo anyway
  // spares every later call a null check; what is declared on it goes away with the builder.
  TypeBuilder(Registry& registry, TypeInfo* info, std::string fullName) : registry_(&registry) {
    if (info == nullptr) {
      // Refused (already registered): fill a detached copy that nothing can find.
      detached_ = std::make_unique<TypeInfo>(registry, std::move(fullName), std::string(),
                                             typeid(T), TypeCategory::ClassRecord);
      info = detached_.get();
    }
    info_ = info;
  }

  TypeInfo& info() { return *info_; }
  // False when the registry refused the type (see Registry::registrationErrors).
  bool registered() const { return detached_ == nullptr; }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
    // The cast must pass through T*, because B need not start at the same address as T. If T
    // derives from A and then B, and A takes 8 bytes, the B part may sit 8 bytes in, and reusing
    // the void* as it is would point at A.
    info_->SetBase(typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    return *this;
  }

  // An instance field. A const field is read-only.
  template <class M>
  TypeBuilder& Field(std::string name, M T::*field) {
    // A pointer to a member function also matches M T::*, with M as a function type, so it is
    // turned away here with a clear message.
    static_assert(!std::is_function_v<M>, "use Property or Method for member functions");
    using V = std::remove_const_t<M>;
    auto member = std::make_unique<MemberInfo>(*info_, std::move(name), TypeOf<V>(),
                                               MemberInfo::Kind::Field, false);
    // The accessor returns the address inside the given object, so self must point at a T. The
    // const_cast only makes the types fit; for a const field the false flag passed with it marks
    // the member as read-only.
    member->SetField(
        [field](void* self) -> void* { return const_cast<V*>(&(static_cast<T*>(self)->*field)); },
        !std::is_const_v<M>);
    return AddMember(std::move(member));
  }
  // A static field (any variable). A const variable is read-only.
  template <class M>
  TypeBuilder& StaticField(std::string name, M* variable) {
    using V = std::remove_const_t<M>;
    auto member = std::make_unique<MemberInfo>(*info_, std::move(name), TypeOf<V>(),
                                               MemberInfo::Kind::Field, true);
    // Only the address is captured, and the object pointer is ignored, so the variable must
    // outlive the TypeInfo.
    member->SetField([variable](void*) -> void* { return const_cast<V*>(variable); },
                     !std::is_const_v<M>);
    return AddMember(std::move(member));
  }

  // A property through member functions (the usual `name()` / `name(value)` pair resolves
  // by the getter's type), or through callables with the value type given explicitly.
  template <class M>
  TypeBuilder& Property(std::string name, M (T::*get)() const, void (T::*set)(M) = nullptr) {
    return AddProperty<M>(std::move(name), get, set);
  }
  // Takes getters that return a const reference, so that M is std::string for const std::string&.
  // The overload above would deduce the reference itself as M, which AddProperty rejects.
  template <class M>
  TypeBuilder& Property(std::string name, const M& (T::*get)() const,
                        void (T::*set)(const M&) = nullptr) {
    return AddProperty<M>(std::move(name), get, set);
  }
  // For a getter by value paired with a setter by const reference. The setter has no default here,
  // because a call with only a getter would then fit this overload as well as the first one.
  template <class M>
  TypeBuilder& Property(std::string name, M (T::*get)() const, void (T::*set)(const M&)) {
    return AddProperty<M>(std::move(name), get, set);
  }
  // The reverse mix, again without a default setter for the same reason.
  template <class M>
  TypeBuilder& Property(std::string name, const M& (T::*get)() const, void (T::*set)(M)) {
    return AddProperty<M>(std::move(name), get, set);
  }
  // M cannot be deduced from a lambda, so it is spelled out, as in Property<float>(...). Leaving
  // out set makes the property read-only.
  template <class M>
  TypeBuilder& Property(std::string name, std::function<M(const T&)> get,
                        std::function<void(T&, M)> set = {}) {
    return AddProperty<M>(std::move(name), std::move(get), std::move(set));
  }
  template <class M>
  TypeBuilder& StaticProperty(std::string name, std::function<M()> get,
                              std::function<void(M)> set = {}) {
    auto member = std::make_unique<MemberInfo>(*info_, std::move(name), TypeOf<M>(),
                                               MemberInfo::Kind::Property, true);
    MemberInfo::SetterFn setter;
    // The setter is wrapped only when one was given, so an empty function stays empty and does not
    // look like a working setter. The box has to hold exactly an M, as the cast converts nothing.
    if (set) setter = [set](void*, const std::any& v) { set(*std::any_cast<M>(&v)); };
    member->SetAccessors([get](const void*) -> std::any { return std::any(M(get())); },
                         std::move(setter));
    return AddMember(std::move(member));
  }

  // A method with no argument or one argument (bool, int32_t, float, std::string, or a
  // pointer to an engine object type); its result is dropped.
  template <class R, class... A>
  TypeBuilder& Method(std::string name, R (T::*fn)(A...)) {
    // A... is passed on explicitly because the thunk sees only a std::any, and the parameter type
    // cannot be recovered from that. The thunk returns false, without calling the method, when the
    // argument does not fit.
    return AddMethod<A...>(
        std::move(name), false, [fn](void* self, const std::any& arg, std::string* error) {
          T& obj = *static_cast<T*>(self);
          return detail::CallWithArgument<A...>(arg, error, [&](auto&&... v) { (obj.*fn)(v...); });
        });
  }
  // Const member functions have a different pointer type, so they need their own overload; the
  // thunk differs only in treating the object as const.
  template <class R, class... A>
  TypeBuilder& Method(std::string name, R (T::*fn)(A...) const) {
    return AddMethod<A...>(
        std::move(name), false, [fn](void* self, const std::any& arg, std::string* error) {
          const T& obj = *static_cast<const T*>(self);
          return detail::CallWithArgument<A...>(arg, error, [&](auto&&... v) { (obj.*fn)(v...); });
        });
  }
  template <class R, class... A>
  TypeBuilder& StaticMethod(std::string name, R (*fn)(A...)) {
    // The thunk ignores its object pointer.
    return AddMethod<A...>(
        std::move(name), true, [fn](void*, const std::any& arg, std::string* error) {
          return detail::CallWithArgument<A...>(arg, error, [&](auto&&... v) { fn(v...); });
        });
  }

  // Leaves lastMember_ and lastMethod_ alone, so it can stand anywhere in the chain and a modifier
  // after it still reaches the member declared before it.
  TypeBuilder& TypeAttribute(std::string name, std::string value = {}) {
    info_->mutableAttributes().Add(std::move(name), std::move(value));
    return *this;
  }
  TypeBuilder& SceneSaverIgnore() {
    return TypeAttribute(std::string(attributes::kSceneSaverIgnore));
  }
  TypeBuilder& SceneSaverObjectIgnore() {
    return TypeAttribute(std::string(attributes::kSceneSaverObjectIgnore));
  }

  // Modifiers of the member or method declared last.
  TypeBuilder& Attribute(std::string name, std::string value = {}) {
    // At most one of the two pointers is set, so the order of these tests does not matter. With
    // neither set there is no target, and the mistake is recorded in registrationErrors() while
    // the chain goes on.
    if (lastMember_ != nullptr) {
      lastMember_->mutableAttributes().Add(std::move(name), std::move(value));
    } else if (lastMethod_ != nullptr) {
      lastMethod_->mutableAttributes().Add(std::move(name), std::move(value));
    } else {
      registry_->ReportError("attribute '" + name + "' on '" + info_->fullName() +
                             "' before any member");
    }
    return *this;
  }
  TypeBuilder& JsonIgnore() { return Attribute(std::string(attributes::kJsonIgnore)); }
  TypeBuilder& Obsolete(std::string message = {}) {
    return Attribute(std::string(attributes::kObsolete), std::move(message));
  }
  TypeBuilder& Deprecated(std::string message = {}) {
    return Attribute(std::string(attributes::kDeprecated), std::move(message));
  }
  TypeBuilder& NonSerialized() { return Attribute(std::string(attributes::kNonSerialized)); }
  TypeBuilder& SerializeField() { return Attribute(std::string(attributes::kSerializeField)); }
  // Applies to fields and properties only. Straight after Method() lastMember_ is null, so the
  // call is reported as an error.
  TypeBuilder& NonPublic() {
    if (lastMember_ != nullptr) {
      lastMember_->SetPublic(false);
    } else {
      registry_->ReportError("NonPublic on '" + info_->fullName() + "' before any member");
    }
    return *this;
  }

  // Hooks the field utility runs before writing and after reading an object of this type.
  TypeBuilder& SerializationHooks(void (T::*beforeSerialize)(), void (T::*afterDeserialize)()) {
    // A null member pointer leaves its hook empty, so a type may give just one of the two.
    TypeInfo::Hook before, after;
    if (beforeSerialize)
      before = [beforeSerialize](void* p) { (static_cast<T*>(p)->*beforeSerialize)(); };
    if (afterDeserialize)
      after = [afterDeserialize](void* p) { (static_cast<T*>(p)->*afterDeserialize)(); };
    info_->SetHooks(std::move(before), std::move(after));
    return *this;
  }

 private:
  TypeBuilder& AddMember(std::unique_ptr<MemberInfo> member) {
    lastMember_ = &info_->AddMember(std::move(member));
    // Clearing the other pointer keeps modifiers on the newest declaration: after
    // Field("a").Method("b"), Attribute must reach b and not a.
    lastMethod_ = nullptr;
    return *this;
  }

  // Shared by all instance Property overloads. std::invoke calls member function pointers and
  // std::function objects alike, and both test false when null or empty, in which case the
  // accessor stays empty.
  template <class M, class G, class S>
  TypeBuilder& AddProperty(std::string name, G get, S set) {
    static_assert(!std::is_reference_v<M>, "a property's value type is not a reference");
    auto member = std::make_unique<MemberInfo>(*info_, std::move(name), TypeOf<M>(),
                                               MemberInfo::Kind::Property, false);
    MemberInfo::GetterFn getter;
    if (get) {
      getter = [get](const void* self) -> std::any {
        // M(...) copies the value when the getter returns a reference, so the box does not depend
        // on the object afterwards.
        return std::any(M(std::invoke(get, *static_cast<const T*>(self))));
      };
    }
    MemberInfo::SetterFn setter;
    if (set) {
      setter = [set](void* self, const std::any& v) {
        std::invoke(set, *static_cast<T*>(self), *std::any_cast<M>(&v));
      };
    }
    member->SetAccessors(std::move(getter), std::move(setter));
    return AddMember(std::move(member));
  }

  template <class... A>
  TypeBuilder& AddMethod(std::string name, bool isStatic, MethodInfo::Thunk thunk) {
    auto method =
        std::make_unique<MethodInfo>(*info_, std::move(name), detail::BoxedArgumentType<A...>(),
                                     detail::ParameterClass<A...>(), isStatic, std::move(thunk));
    lastMethod_ = &info_->AddMethod(std::move(method));
    lastMember_ = nullptr;
    return *this;
  }

  Registry* registry_;
  // Points either at the registry's entry or at detached_, and is not null once the constructor is
  // done.
  TypeInfo* info_ = nullptr;
  // Set only when the registry refused the type; registered() relies on this.
  std::unique_ptr<TypeInfo> detached_;
  MemberInfo* lastMember_ = nullptr;
  MethodInfo* lastMethod_ = nullptr;
};

// Fills in one registered enumeration: its enumerators in declaration order.
template <class E>
class EnumBuilder {
  static_assert(std::is_enum_v<E>, "EnumBuilder takes an enum");

 public:
  EnumBuilder(Registry& registry, TypeInfo* info, std::string fullName) {
    // As in TypeBuilder, a refused enum still gets a TypeInfo of its own, so Value() and Flags()
    // work without a null check.
    if (info == nullptr) {
      detached_ = std::make_unique<TypeInfo>(registry, std::move(fullName), std::string(),
                                             typeid(E), TypeCategory::Enum);
      info = detached_.get();
    }
    info_ = info;
  }

  TypeInfo& info() { return *info_; }
  bool registered() const { return detached_ == nullptr; }

  EnumBuilder& Value(std::string name, E value) {
    // Widening keeps the number: -1 in an int8_t enum stays -1, and 200 in a uint8_t enum stays
    // 200.
    info_->AddEnumerator(std::move(name), static_cast<int64_t>(value));
    return *this;
  }
  // The enum is a set of bit flags (texts "A, B").
  EnumBuilder& Flags() {
    info_->SetFlags(true);
    return *this;
  }
  EnumBuilder& TypeAttribute(std::string name, std::string value = {}) {
    info_->mutableAttributes().Add(std::move(name), std::move(value));
    return *this;
  }

 private:
  TypeInfo* info_ = nullptr;
  std::unique_ptr<TypeInfo> detached_;
};

// A class: a component (derived from engine::Component), another engine object (derived
// from engine::Object), or else a class record held by std::shared_ptr. Default-
// constructible concrete classes get a factory; abstract ones are registered without.
template <class T>
TypeBuilder<T> RegisterClass(std::string fullName, std::string moduleName,
                             Registry& registry = Registry::Instance()) {
  static_assert(std::is_class_v<T>, "RegisterClass takes a class");
  constexpr bool creatable = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
  TypeCategory category = TypeCategory::ClassRecord;
  // Component is tested before Object because a component is an engine object too; the other order
  // would put components in the Object category.
  if constexpr (std::is_base_of_v<Component, T>) {
    category = TypeCategory::Component;
  } else if constexpr (std::is_base_of_v<Object, T>) {
    category = TypeCategory::Object;
  }
  // fullName is passed as a copy because the builder needs it again below if the type is refused.
  TypeInfo* info = registry.Add(fullName, std::move(moduleName), typeid(T), category);
  if (info != nullptr) {
    if constexpr (std::is_base_of_v<Object, T>) {
      // The void* handed out is the address of the T part, which is what the member accessors and
      // the cast back expect. Going down uses dynamic_cast, so an object of another class gives
      // null.
      info->SetObjectCasts([](Object& o) -> void* { return dynamic_cast<T*>(&o); },
                           [](void* p) -> Object* { return static_cast<T*>(p); });
      // Other engine objects get no factory here, even when they are default-constructible.
      if constexpr (std::is_base_of_v<Component, T> && creatable) {
        info->SetComponentFactory(
            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
      }
    } else if constexpr (creatable) {
      info->SetRecordFactory([]() -> std::shared_ptr<void> {
        std::shared_ptr<T> object = std::make_shared<T>();
        // Shares ownership with the shared_ptr<T>, so the T is still destroyed as a T when the
        // last void handle goes.
        return std::shared_ptr<void>(object, static_cast<void*>(object.get()));
      });
    }
  }
  return TypeBuilder<T>(registry, info, std::move(fullName));
}

// A struct held by value.
template <class T>
TypeBuilder<T> RegisterStruct(std::string fullName, std::string moduleName,
                              Registry& registry = Registry::Instance()) {
  // Both demands come from the boxed value: the factory default-constructs it, and std::any
  // accepts only copyable types.
  static_assert(
      std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
      "RegisterStruct takes a default-constructible, copyable struct");
  TypeInfo* info =
      registry.Add(fullName, std::move(moduleName), typeid(T), TypeCategory::ValueRecord);
  if (info != nullptr) {
    // The braces matter for structs without a constructor: members with no initialiser start at
    // zero instead of being left unset.
    info->SetValueFactory([]() -> std::any { return T{}; });
    // A struct may also be held by std::shared_ptr.
    info->SetRecordFactory([]() -> std::shared_ptr<void> {
      std::shared_ptr<T> object = std::make_shared<T>();
      return std::shared_ptr<void>(object, static_cast<void*>(object.get()));
    });
  }
  return TypeBuilder<T>(registry, info, std::move(fullName));
}

// An enumeration; declare its enumerators with Value().
template <class E>
EnumBuilder<E> RegisterEnum(std::string fullName, std::string moduleName,
                            Registry& registry = Registry::Instance()) {
  // The copy of fullName serves the builder, as in RegisterClass.
  TypeInfo* info = registry.Add(fullName, std::move(moduleName), typeid(E), TypeCategory::Enum);
  return EnumBuilder<E>(registry, info, std::move(fullName));
}

}  // namespace engine
