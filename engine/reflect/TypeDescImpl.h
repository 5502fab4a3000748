/*
 * Gives type-erased access to C++ values: each descriptor takes a void pointer to storage and
 * reads, writes, boxes or walks the value there. TypeOf<T>() picks the descriptor at compile time
 * and returns a shared instance. Lists, optionals and dictionaries ask TypeOf for their element
 * descriptors, so nested types are described recursively. Storage pointers are cast without a
 * check, so the caller must pair a descriptor with storage of exactly its type. Setters that can
 * refuse a value return false and leave the storage as it was.
 */
#pragma once

// The descriptors behind TypeOf<T>(); included from TypeDesc.h only.

#include <tsl/ordered_map.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Guid;

namespace detail {

// Guid is only forward-declared here, so its descriptor comes from a function instead of a
// template that would need the complete class.
const TypeDesc& GuidTypeDesc();

template <class T>
class TypedDesc : public TypeDesc {
 public:
  std::any Box(const void* s) const override { return At(s); }
  bool Unbox(const std::any& box, void* s) const override {
    // The pointer form of any_cast yields null unless the box holds exactly T, so a boxed int does
    // not unbox into a float or an int64_t.
    const T* v = std::any_cast<T>(&box);
    if (v == nullptr) return false;
    At(s) = *v;
    return true;
  }
  std::any MakeDefault() const override { return T{}; }
  void* AddressIn(std::any& box) const override { return std::any_cast<T>(&box); }
  void Copy(void* d, const void* s) const override { At(d) = At(s); }
  void Move(void* d, void* s) const override { At(d) = std::move(At(s)); }

 protected:
  // The target defaults to T itself; the shared_ptr and Ref descriptors pass the type pointed to
  // instead. Element and key descriptors come from TypeOf, whose statics finish construction
  // before this one and so are destroyed after it.
  explicit TypedDesc(TypeKind kind, std::type_index target = typeid(T),
                     const TypeDesc* element = nullptr, const TypeDesc* key = nullptr,
                     bool plain = false)
      : TypeDesc(kind, typeid(T), target, element, key, plain) {}
  static T& At(void* s) { return *static_cast<T*>(s); }
  static const T& At(const void* s) { return *static_cast<const T*>(s); }
};

class BoolDesc final : public TypedDesc<bool> {
 public:
  BoolDesc() : TypedDesc(TypeKind::Bool) {}
  bool GetBool(const void* s) const override { return At(s); }
  void SetBool(void* s, bool v) const override { At(s) = v; }
};

template <class T>
constexpr TypeKind IntegerKind() {
  // Values travel as int64_t, which cannot hold the upper half of a 64-bit unsigned range.
  static_assert(sizeof(T) <= 4 || std::is_signed_v<T>, "64-bit unsigned members are not supported");
  if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? TypeKind::Int8 : TypeKind::UInt8;
  if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? TypeKind::Int16 : TypeKind::UInt16;
  if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? TypeKind::Int32 : TypeKind::UInt32;
  return TypeKind::Int64;
}

template <class T>
class IntDesc final : public TypedDesc<T> {
 public:
  IntDesc() : TypedDesc<T>(IntegerKind<T>()) {}
  int64_t GetInt(const void* s) const override { return static_cast<int64_t>(this->At(s)); }
  bool SetInt(void* s, int64_t v) const override {
    // Tested before the cast, which would wrap: for uint8_t the range is 0 to 255, so 256 is
    // refused rather than stored as 0.
    if (v < minInt() || v > maxInt()) return false;
    this->At(s) = static_cast<T>(v);
    return true;
  }
  int64_t minInt() const override { return static_cast<int64_t>(std::numeric_limits<T>::min()); }
  int64_t maxInt() const override { return static_cast<int64_t>(std::numeric_limits<T>::max()); }
};

template <class T>
class FloatDesc final : public TypedDesc<T> {
 public:
  FloatDesc() : TypedDesc<T>(std::is_same_v<T, float> ? TypeKind::Float : TypeKind::Double) {}
  double GetNumber(const void* s) const override { return static_cast<double>(this->At(s)); }
  // Refuses a finite number that has no finite T (it would round to infinity).
  bool SetNumber(void* s, double v) const override {
    const T converted = static_cast<T>(v);
    // For float, 1e39 is finite in v but infinite once converted, so it is refused. An infinity or
    // NaN passed in is stored as it is. For double the conversion changes nothing and this test
    // never fires.
    if (std::isinf(converted) && std::isfinite(v)) return false;
    this->At(s) = converted;
    return true;
  }
};

class StringDesc final : public TypedDesc<std::string> {
 public:
  StringDesc() : TypedDesc(TypeKind::String) {}
  const std::string& GetString(const void* s) const override { return At(s); }
  void SetString(void* s, std::string v) const override { At(s) = std::move(v); }
};

template <class E>
class EnumDesc final : public TypedDesc<E> {
  using U = std::underlying_type_t<E>;

 public:
  EnumDesc() : TypedDesc<E>(TypeKind::Enum) {}
  int64_t GetInt(const void* s) const override { return static_cast<int64_t>(this->At(s)); }
  bool SetInt(void* s, int64_t v) const override {
    // Checks the range of the underlying type, not the enumerators, so combined flag bits and
    // unnamed values are accepted.
    if (v < minInt() || v > maxInt()) return false;
    this->At(s) = static_cast<E>(static_cast<U>(v));
    return true;
  }
  int64_t minInt() const override { return static_cast<int64_t>(std::numeric_limits<U>::min()); }
  int64_t maxInt() const override {
    // Casting the largest uint64_t to int64_t would give -1, and with a minimum of 0 SetInt would
    // then refuse everything.
    if constexpr (sizeof(U) == 8 && std::is_unsigned_v<U>) {
      return std::numeric_limits<int64_t>::max();
    } else {
      return static_cast<int64_t>(std::numeric_limits<U>::max());
    }
  }
};

template <class V>
class ListDesc final : public TypedDesc<V> {
  using E = typename V::value_type;

 public:
  ListDesc() : TypedDesc<V>(TypeKind::List, typeid(V), &TypeOf<E>(), nullptr, true) {}
  size_t Size(const void* s) const override { return this->At(s).size(); }
  void Clear(void* s) const override { this->At(s).clear(); }
  void Reserve(void* s, size_t n) const override { this->At(s).reserve(n); }
  void ForEach(const void* s, TypeDesc::ElementFn fn, void* ctx) const override {
    // std::vector<bool> packs its bits and has no bool to point at, so fn gets the address of a
    // local copy, good only during that call.
    if constexpr (std::is_same_v<E, bool>) {
      for (bool b : this->At(s))
        fn(ctx, &b);
    } else {
      for (const E& e : this->At(s))
        fn(ctx, &e);
    }
  }
  // Adds a default element for fill to write in place and removes it again when fill returns
  // false, so a list of 3 stays at 3. In the general case fill must not add to the same list,
  // since a reallocation would invalidate its pointer.
  bool Append(void* s, TypeDesc::FillFn fill, void* ctx) const override {
    V& v = this->At(s);
    if constexpr (std::is_same_v<E, bool>) {
      bool b = false;
      if (!fill(ctx, &b)) return false;
      v.push_back(b);
    } else {
      v.emplace_back();
      if (!fill(ctx, &v.back())) {
        v.pop_back();
        return false;
      }
    }
    return true;
  }
};

template <class T>
class SharedRecordDesc final : public TypedDesc<std::shared_ptr<T>> {
  static_assert(!std::is_const_v<T>, "use std::shared_ptr<T>, not std::shared_ptr<const T>");

 public:
  SharedRecordDesc() : TypedDesc<std::shared_ptr<T>>(TypeKind::SharedRecord, typeid(T)) {}
  DynamicRecord GetRecord(const void* s) const override {
    const std::shared_ptr<T>& p = this->At(s);
    if (!p) return {};
    if constexpr (std::is_polymorphic_v<T>) {
      // p may point at a base part inside a larger object. This cast finds the start of the whole
      // object, so the address matches the dynamic type reported by typeid(*p) and can be upcast
      // from there.
      void* most = const_cast<void*>(dynamic_cast<const void*>(p.get()));
      return {std::shared_ptr<void>(p, most), typeid(*p)};
    } else {
      return {std::shared_ptr<void>(p, static_cast<void*>(p.get())), typeid(T)};
    }
  }
  bool SetRecord(void* s, const std::shared_ptr<void>& object, const TypeInfo& type,
                 std::string* error) const override {
    // The object pointer must be the address of an object of the given type; the upcast moves it
    // to the T part. A null object is refused here, so clearing the field goes through
    // ResetRecord.
    void* base = UpcastRecord(type, object.get(), typeid(T), error);
    if (base == nullptr) return false;
    // Points at the T part but shares ownership with the caller's pointer, so the whole record
    // stays alive.
    this->At(s) = std::shared_ptr<T>(object, static_cast<T*>(base));
    return true;
  }
  void ResetRecord(void* s) const override { this->At(s).reset(); }
};

template <class T>
class ObjectRefDesc final : public TypedDesc<Ref<T>> {
 public:
  ObjectRefDesc() : TypedDesc<Ref<T>>(TypeKind::ObjectRef, typeid(T)) {}
  Object* GetObject(const void* s) const override { return this->At(s).object(); }
  // Null clears the reference and counts as success; an object that is not a T is refused and the
  // old reference stays.
  bool SetObject(void* s, Object* object) const override {
    if (object == nullptr) {
      this->At(s) = Ref<T>();
      return true;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) return false;
    this->At(s) = Ref<T>(typed);
    return true;
  }
};

template <class T>
class OptionalDesc final : public TypedDesc<std::optional<T>> {
 public:
  OptionalDesc()
      : TypedDesc<std::optional<T>>(TypeKind::Optional, TypeOf<T>().targetType(), &TypeOf<T>()) {}
  bool HasValue(const void* s) const override { return this->At(s).has_value(); }
  const void* Value(const void* s) const override {
    const std::optional<T>& o = this->At(s);
    return o ? &*o : nullptr;
  }
  // Replaces a value already present with a default T. The returned address is valid until the
  // next Emplace or Reset.
  void* Emplace(void* s) const override { return &this->At(s).emplace(); }
  void Reset(void* s) const override { this->At(s).reset(); }
};

// Matches these three templates exactly: a class derived from one of them gives false, though
// DictDesc can still describe it.
template <class M>
struct IsPlainMap : std::false_type {};
template <class K, class V, class H, class E, class A, class C>
struct IsPlainMap<tsl::ordered_map<K, V, H, E, A, C>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsPlainMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsPlainMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class M>
class DictDesc final : public TypedDesc<M> {
  using K = typename M::key_type;
  using V = typename M::mapped_type;

 public:
  DictDesc()
      : TypedDesc<M>(TypeKind::Dictionary, typeid(M), &TypeOf<V>(), &TypeOf<K>(),
                     IsPlainMap<M>::value) {}
  size_t Size(const void* s) const override { return this->At(s).size(); }
  void Clear(void* s) const override { this->At(s).clear(); }
  void ForEachEntry(const void* s, TypeDesc::EntryFn fn, void* ctx) const override {
    for (const auto& entry : this->At(s))
      fn(ctx, &entry.first, &entry.second);
  }
  bool Insert(void* s, TypeDesc::EntryFillFn fill, void* ctx) const override {
    // Filled outside the map, so a failed fill leaves no half-made entry. A duplicate key replaces
    // the old value: a=2 over a=1 leaves one entry holding 2.
    K key{};
    V value{};
    if (!fill(ctx, &key, &value)) return false;
    this->At(s).insert_or_assign(std::move(key), std::move(value));
    return true;
  }
};

template <class T>
class ValueRecordDesc final : public TypedDesc<T> {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                "a value record must be default-constructible and copyable");

 public:
  ValueRecordDesc() : TypedDesc<T>(TypeKind::ValueRecord) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Lets in map classes other than the standard ones, while sets fail for lack of a mapped_type. A
// type that passes also needs size() and clear(), which DictDesc calls.
template <class T>
concept DictionaryLike = requires(T& m, typename T::key_type k, typename T::mapped_type v) {
  m.insert_or_assign(std::move(k), std::move(v));
  m.begin();
};

// Depends on T, so the static_assert in TypeOf fires only when that branch is instantiated.
template <class T>
struct AlwaysFalse : std::false_type {};

}  // namespace detail

// Branch order matters: bool is also an integral type, and strings, vectors and smart pointers are
// classes that would otherwise end up as value records. Cv-qualifiers are dropped first, so const
// int and int share a descriptor. Each local static is built once, on first use, even with several
// threads calling.
template <class T>
const TypeDesc& TypeOf() {
  using U = std::remove_cv_t<T>;
  using namespace detail;
  if constexpr (std::is_same_v<U, bool>) {
    static const BoolDesc d;
    return d;
  } else if constexpr (std::is_integral_v<U>) {
    static const IntDesc<U> d;
    return d;
  } else if constexpr (std::is_floating_point_v<U>) {
    static_assert(!std::is_same_v<U, long double>, "long double members are not supported");
    static const FloatDesc<U> d;
    return d;
  } else if constexpr (std::is_enum_v<U>) {
    static const EnumDesc<U> d;
    return d;
  } else if constexpr (std::is_same_v<U, std::string>) {
    static const StringDesc d;
    return d;
  } else if constexpr (std::is_same_v<U, Guid>) {
    // Must come before the class tests below, which need a complete type.
    return GuidTypeDesc();
  } else if constexpr (IsVector<U>::value) {
    static const ListDesc<U> d;
    return d;
  } else if constexpr (IsSharedPtr<U>::value) {
    static const SharedRecordDesc<typename U::element_type> d;
    return d;
  } else if constexpr (IsRef<U>::value) {
    static const ObjectRefDesc<typename IsRef<U>::Target> d;
    return d;
  } else if constexpr (IsOptional<U>::value) {
    static const OptionalDesc<typename U::value_type> d;
    return d;
  } else if constexpr (DictionaryLike<U>) {
    static const DictDesc<U> d;
    return d;
  } else if constexpr (std::is_class_v<U> && !std::is_pointer_v<U>) {
    static const ValueRecordDesc<U> d;
    return d;
  } else {
    static_assert(AlwaysFalse<U>::value, "this type cannot be described for the registry");
  }
}

}  // namespace engine
