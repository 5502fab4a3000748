#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Object;

// What a declared type is, as far as the serializers and the boxed accessors care.
enum class TypeKind : uint8_t {
  Bool,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  Float,
  Double,
  String,
  Enum,          // a registered enumeration, stored as its underlying integer
  Guid,          // engine::Guid, written as its 36-character text
  ValueRecord,   // a struct held by value (the math types included)
  SharedRecord,  // std::shared_ptr<T> to a class record, possibly of a derived type
  ObjectRef,     // engine::Ref<T> to an engine object (component, scene object, ...)
  List,          // std::vector<E>
  Dictionary,    // an insertion-ordered map (or any map with key_type/mapped_type)
  Optional,      // std::optional<T>
};

const char* TypeKindName(TypeKind kind);
constexpr bool IsIntegerKind(TypeKind k) {
  return k >= TypeKind::Int8 && k <= TypeKind::Int64;
}
constexpr bool IsFloatKind(TypeKind k) {
  return k == TypeKind::Float || k == TypeKind::Double;
}

// A class record seen through a type-erased handle: `object` points at the most-derived
// object, `type` is its dynamic C++ type.
struct DynamicRecord {
  std::shared_ptr<void> object;
  std::type_index type = typeid(void);
};

class TypeInfo;

namespace detail {
// The address of the `target` base of a most-derived object of registered type `type`, or
// null (with a reason in `error`) when `type` is no such type. Defined with TypeInfo.
void* UpcastRecord(const TypeInfo& type, void* object, std::type_index target, std::string* error);
}  // namespace detail

// The declared type of a member, a list element, a dictionary key or value: its kind and
// the operations on storage of that type. One immutable instance per C++ type, obtained
// with TypeOf<T>(); the operations take a pointer to storage of exactly that type.
// Operations of another kind are harmless no-ops that report failure.
class TypeDesc {
 public:
  virtual ~TypeDesc() = default;
  TypeDesc(const TypeDesc&) = delete;
  TypeDesc& operator=(const TypeDesc&) = delete;

  TypeKind kind() const { return kind_; }
  // The described C++ type.
  std::type_index cppType() const { return cppType_; }
  // The registered type the value names: T of shared_ptr<T>, Ref<T> and optional<T> of a
  // record; the enum or struct itself; the described type for everything else.
  std::type_index targetType() const { return targetType_; }
  // List and Optional: the element; Dictionary: the value.
  const TypeDesc* element() const { return element_; }
  // Dictionary: the key.
  const TypeDesc* key() const { return key_; }
  // A standard container exactly (std::vector, tsl::ordered_map, std::map,
  // std::unordered_map), not a class derived from one.
  bool isPlainContainer() const { return plain_; }

  // Boxing: a copy of the value; storing an exactly typed box (false for another type).
  virtual std::any Box(const void* storage) const = 0;
  virtual bool Unbox(const std::any& box, void* storage) const = 0;
  // A default-constructed value in a box, and the address of the value inside such a box.
  virtual std::any MakeDefault() const = 0;
  virtual void* AddressIn(std::any& box) const = 0;
  virtual void Copy(void* dst, const void* src) const = 0;
  virtual void Move(void* dst, void* src) const = 0;

  // Bool.
  virtual bool GetBool(const void*) const { return false; }
  virtual void SetBool(void*, bool) const {}
  // Integers and enums (the underlying value). SetInt refuses values out of range.
  virtual int64_t GetInt(const void*) const { return 0; }
  virtual bool SetInt(void*, int64_t) const { return false; }
  virtual int64_t minInt() const { return 0; }
  virtual int64_t maxInt() const { return 0; }
  // Float and Double. SetNumber refuses finite values outside a float's range.
  virtual double GetNumber(const void*) const { return 0.0; }
  virtual bool SetNumber(void*, double) const { return false; }
  // String.
  virtual const std::string& GetString(const void*) const;
  virtual void SetString(void*, std::string) const {}
  // Guid: the 36-character text; SetText accepts the standard text forms.
  virtual std::string GetText(const void*) const { return {}; }
  virtual bool SetText(void*, std::string_view) const { return false; }

  // SharedRecord: the held object (null object when empty) and storing one. `record`
  // points at the most-derived object of registered type `type`; storing fails when that
  // type is not a T.
  virtual DynamicRecord GetRecord(const void*) const { return {}; }
  virtual bool SetRecord(void*, const std::shared_ptr<void>&, const TypeInfo&,
                         std::string* error = nullptr) const;
  virtual void ResetRecord(void*) const {}

  // ObjectRef: the engine object (null when unset or destroyed); storing refuses an
  // object that is not a T.
  virtual Object* GetObject(const void*) const { return nullptr; }
  virtual bool SetObject(void*, Object*) const { return false; }

  // List.
  using ElementFn = void (*)(void* context, const void* element);
  using FillFn = bool (*)(void* context, void* element);
  virtual size_t Size(const void*) const { return 0; }
  virtual void Clear(void*) const {}
  virtual void Reserve(void*, size_t) const {}
  virtual void ForEach(const void*, ElementFn, void*) const {}
  // Appends a default element, lets `fill` set it and keeps it only when fill succeeds.
  virtual bool Append(void*, FillFn, void*) const { return false; }

  // Dictionary (entries in the map's own order).
  using EntryFn = void (*)(void* context, const void* key, const void* value);
  using EntryFillFn = bool (*)(void* context, void* key, void* value);
  virtual void ForEachEntry(const void*, EntryFn, void*) const {}
  // Fills a default key and value, then inserts or assigns the entry when fill succeeds.
  virtual bool Insert(void*, EntryFillFn, void*) const { return false; }

  // Optional.
  virtual bool HasValue(const void*) const { return false; }
  virtual const void* Value(const void*) const { return nullptr; }
  virtual void* Emplace(void*) const { return nullptr; }
  virtual void Reset(void*) const {}

 protected:
  TypeDesc(TypeKind kind, std::type_index cpp, std::type_index target,
           const TypeDesc* element = nullptr, const TypeDesc* key = nullptr, bool plain = false)
      : kind_(kind),
        cppType_(cpp),
        targetType_(target),
        element_(element),
        key_(key),
        plain_(plain) {}

 private:
  TypeKind kind_;
  std::type_index cppType_;
  std::type_index targetType_;
  const TypeDesc* element_;
  const TypeDesc* key_;
  bool plain_;
};

// Callable-friendly wrappers over the C-style visitors above.
template <class F>
void ForEachElement(const TypeDesc& list, const void* storage, F&& fn) {
  list.ForEach(
      storage,
      [](void* ctx, const void* element) {
        (*static_cast<std::remove_reference_t<F>*>(ctx))(element);
      },
      &fn);
}
template <class F>
bool AppendElement(const TypeDesc& list, void* storage, F&& fill) {
  return list.Append(
      storage,
      [](void* ctx, void* element) -> bool {
        return (*static_cast<std::remove_reference_t<F>*>(ctx))(element);
      },
      &fill);
}
template <class F>
void ForEachEntry(const TypeDesc& dict, const void* storage, F&& fn) {
  dict.ForEachEntry(
      storage,
      [](void* ctx, const void* key, const void* value) {
        (*static_cast<std::remove_reference_t<F>*>(ctx))(key, value);
      },
      &fn);
}
template <class F>
bool InsertEntry(const TypeDesc& dict, void* storage, F&& fill) {
  return dict.Insert(
      storage,
      [](void* ctx, void* key, void* value) -> bool {
        return (*static_cast<std::remove_reference_t<F>*>(ctx))(key, value);
      },
      &fill);
}

// The descriptor of T (see TypeDescImpl.h for the supported types).
template <class T>
const TypeDesc& TypeOf();

}  // namespace engine

#include "engine/reflect/TypeDescImpl.h"
