#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/AttributeSet.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

class Component;
class Object;
class Registry;

// What a registered type is.
enum class TypeCategory : uint8_t {
  ClassRecord,  // a class held by std::shared_ptr, possibly polymorphic
  ValueRecord,  // a struct held by value
  Enum,
  Component,  // an engine::Component type
  Object,     // another engine::Object type (scene object, material, ...)
};
const char* TypeCategoryName(TypeCategory category);

// A class record made through the registry: `object` points at the most-derived object of
// registered type `type`.
struct AnyRecord {
  std::shared_ptr<void> object;
  const TypeInfo* type = nullptr;

  explicit operator bool() const { return object != nullptr && type != nullptr; }
  // The record as a T (a base of its type or the type itself), or null.
  template <class T>
  std::shared_ptr<T> As() const {
    if (!*this) return nullptr;
    void* base = detail::UpcastRecord(*type, object.get(), typeid(T), nullptr);
    return base ? std::shared_ptr<T>(object, static_cast<T*>(base)) : nullptr;
  }
};

// One registered type: names, category, base, attributes, members, methods, enumerators
// and the means to create it. Built by the type builder (TypeBuilder.h) and afterwards
// read-only. Lookups may run on any thread once registration is over.
class TypeInfo {
 public:
  using UpcastFn = void* (*)(void* self);
  using FromObjectFn = void* (*)(Object& object);
  using ToObjectFn = Object* (*)(void* self);
  using RecordFactory = std::shared_ptr<void> (*)();
  using ValueFactory = std::any (*)();
  using ComponentFactory = std::unique_ptr<Component> (*)();
  using Hook = std::function<void(void* self)>;

  TypeInfo(Registry& registry, std::string fullName, std::string moduleName, std::type_index type,
           TypeCategory category);
  ~TypeInfo();
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  // "Quorvanta.Electrical.SystemController"; nested types "Ns.Outer+Inner".
  const std::string& fullName() const { return fullName_; }
  const std::string& moduleName() const { return moduleName_; }
  // "Quorvanta.Electrical" (empty for a type in no namespace).
  std::string_view namespaceName() const;
  // "SystemController"; for a nested type the inner name.
  std::string_view name() const;
  // "Full.Name, Module", the form documents write in "$type".
  std::string qualifiedName() const;

  TypeCategory category() const { return category_; }
  bool isClassRecord() const { return category_ == TypeCategory::ClassRecord; }
  bool isValueRecord() const { return category_ == TypeCategory::ValueRecord; }
  bool isEnum() const { return category_ == TypeCategory::Enum; }
  bool isComponent() const { return category_ == TypeCategory::Component; }
  // A component or another engine object type.
  bool isEngineObject() const {
    return category_ == TypeCategory::Component || category_ == TypeCategory::Object;
  }
  std::type_index cppType() const { return cppType_; }
  Registry& registry() const { return *registry_; }

  // The registered base type, or null.
  const TypeInfo* baseType() const;
  // This type's chain from the root base down to itself.
  const std::vector<const TypeInfo*>& hierarchy() const;
  // True when `other` is a proper base of this type (not for the type itself).
  bool IsSubclassOf(const TypeInfo& other) const;
  // The type itself or a subclass of it.
  bool Is(const TypeInfo& other) const { return this == &other || IsSubclassOf(other); }

  // Attributes declared on this type; the scene-saver markers are not inherited.
  const AttributeSet& attributes() const { return attributes_; }
  bool HasAttribute(std::string_view name) const { return attributes_.Has(name); }
  // Declared on this type or one of its bases.
  bool HasAttributeInherited(std::string_view name) const;

  // Members declared by this type, in declaration order.
  const std::vector<const MemberInfo*>& declaredMembers() const { return declaredMembers_; }
  // Every member, base type first, each type's in declaration order.
  const std::vector<const MemberInfo*>& members() const;
  // By name; a member of a derived type hides a base member of the same name.
  const MemberInfo* FindMember(std::string_view name) const;
  // By name ignoring ASCII case, when no exact match exists.
  const MemberInfo* FindMemberIgnoreCase(std::string_view name) const;

  const std::vector<const MethodInfo*>& declaredMethods() const { return declaredMethods_; }
  // By name, this type first, then its bases.
  const MethodInfo* FindMethod(std::string_view name) const;

  // Enumerations: names and values in declaration order.
  const std::vector<std::pair<std::string, int64_t>>& enumerators() const { return enumerators_; }
  bool isFlags() const { return flags_; }
  // The first name declared with this value, or null.
  const std::string* EnumName(int64_t value) const;
  // The value of a name (exact case), or none.
  std::optional<int64_t> EnumValue(std::string_view name) const;
  // The value's name; for a flags type the names of its bits joined by ", "; otherwise
  // the decimal number.
  std::string FormatEnum(int64_t value) const;
  // A name, a decimal number, or names joined by commas (their bits or'ed).
  std::optional<int64_t> ParseEnum(std::string_view text) const;

  // Creation. Class records: a new default instance; value records: a default value in a
  // box. Abstract and unregistered kinds give nothing and a reason.
  bool canCreate() const { return recordFactory_ || valueFactory_ || componentFactory_; }
  AnyRecord CreateRecord(std::string* error = nullptr) const;
  std::any CreateValue(std::string* error = nullptr) const;
  ComponentFactory componentFactory() const { return componentFactory_; }

  // Casts. `self` points at an object of this type; the result at its `target` base
  // subobject (null when `target` is not this type or a base of it).
  void* UpcastTo(void* self, const TypeInfo& target) const;
  const void* UpcastTo(const void* self, const TypeInfo& target) const {
    return UpcastTo(const_cast<void*>(self), target);
  }
  // Engine object types: this type's view of an object (checked with a dynamic cast; null
  // when the object is not of this type), and the engine object of a `self`.
  void* FromObject(Object& object) const { return fromObject_ ? fromObject_(object) : nullptr; }
  Object* ToObject(void* self) const { return toObject_ ? toObject_(self) : nullptr; }

  // Hooks the field utility calls around writing and after reading an object (the most
  // derived hook found from this type up).
  void RunBeforeSerialize(void* self) const;
  void RunAfterDeserialize(void* self) const;

  // Set up by the type builder.
  void SetBase(std::type_index base, UpcastFn upcast);
  MemberInfo& AddMember(std::unique_ptr<MemberInfo> member);
  MethodInfo& AddMethod(std::unique_ptr<MethodInfo> method);
  void AddEnumerator(std::string name, int64_t value);
  void SetFlags(bool value) { flags_ = value; }
  void SetRecordFactory(RecordFactory f) { recordFactory_ = f; }
  void SetValueFactory(ValueFactory f) { valueFactory_ = f; }
  void SetComponentFactory(ComponentFactory f) { componentFactory_ = f; }
  void SetObjectCasts(FromObjectFn from, ToObjectFn to) { fromObject_ = from, toObject_ = to; }
  void SetHooks(Hook beforeSerialize, Hook afterDeserialize);
  AttributeSet& mutableAttributes() { return attributes_; }

 private:
  struct Resolved {
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> hierarchy;
    std::vector<const MemberInfo*> members;
    std::unordered_map<std::string_view, const MemberInfo*> byName;
    std::unordered_map<std::string, const MemberInfo*> byFoldedName;
  };
  const Resolved& resolved() const;

  Registry* registry_;
  std::string fullName_;
  std::string moduleName_;
  std::type_index cppType_;
  TypeCategory category_;
  std::optional<std::type_index> baseCpp_;
  UpcastFn upcast_ = nullptr;
  AttributeSet attributes_;
  std::vector<std::unique_ptr<MemberInfo>> memberStore_;
  std::vector<const MemberInfo*> declaredMembers_;
  std::vector<std::unique_ptr<MethodInfo>> methodStore_;
  std::vector<const MethodInfo*> declaredMethods_;
  std::vector<std::pair<std::string, int64_t>> enumerators_;
  bool flags_ = false;
  RecordFactory recordFactory_ = nullptr;
  ValueFactory valueFactory_ = nullptr;
  ComponentFactory componentFactory_ = nullptr;
  FromObjectFn fromObject_ = nullptr;
  ToObjectFn toObject_ = nullptr;
  Hook beforeSerialize_;
  Hook afterDeserialize_;

  mutable std::mutex resolveMutex_;
  mutable std::atomic<uint64_t> resolvedGeneration_{0};
  mutable Resolved resolved_;
};

}  // namespace engine
