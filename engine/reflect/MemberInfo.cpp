/*
 * Gives boxed access to one member of a registered type, through a storage address or through a
 * getter and setter. The type builder supplies one of these after construction, and Get and Set
 * try the address first. SelfOf turns an object of a derived type into the pointer they expect.
 */
#include "engine/reflect/MemberInfo.h"

#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

MemberInfo::MemberInfo(const TypeInfo& declaring, std::string name, const TypeDesc& type, Kind kind,
                       bool isStatic)
    : declaring_(&declaring),
      name_(std::move(name)),
      type_(&type),
      kind_(kind),
      static_(isStatic) {}

void MemberInfo::SetField(AddressFn address, bool writable) {
  address_ = std::move(address);
  writable_ = writable;
}

void MemberInfo::SetAccessors(GetterFn getter, SetterFn setter) {
  getter_ = std::move(getter);
  setter_ = std::move(setter);
  // An empty setter makes the property read-only.
  writable_ = static_cast<bool>(setter_);
}

std::any MemberInfo::Get(const void* self) const {
  if (address_) return type_->Box(address_(const_cast<void*>(self)));
  if (getter_) return getter_(self);
  return {};
}

bool MemberInfo::Set(void* self, const std::any& value, std::string* error) const {
  if (!canWrite()) {
    if (error) *error = "member '" + name_ + "' of '" + declaring_->fullName() + "' is read-only";
    return false;
  }
  std::any converted;
  const std::any* box = &value;
  // Types must match exactly and numbers are not converted: an int32_t box given to a float member
  // is refused.
  if (value.type() != type_->cppType()) {
    if (type_->kind() == TypeKind::String && value.type() == typeid(const char*)) {
      const char* text = std::any_cast<const char*>(value);
      // A null text becomes an empty string, because building a std::string from a null pointer is
      // undefined.
      converted = std::string(text ? text : "");
      box = &converted;
    } else if (type_->kind() == TypeKind::String && value.type() == typeid(std::string_view)) {
      converted = std::string(std::any_cast<std::string_view>(value));
      box = &converted;
    } else {
      if (error) {
        *error = "member '" + name_ + "' of '" + declaring_->fullName() + "' holds a " +
                 TypeKindName(type_->kind()) + " of another C++ type than the value given";
      }
      return false;
    }
  }
  if (address_) return type_->Unbox(*box, address_(self));
  setter_(self, *box);
  return true;
}

void* MemberInfo::SelfOf(std::type_index type, void* object, std::string* error) const {
  // Null is a normal result here, so callers check static_ before they treat null as a failure.
  if (static_) return nullptr;
  const TypeInfo* info = declaring_->registry().Find(type);
  if (info == nullptr) {
    if (error) *error = std::string("type ") + type.name() + " is not registered";
    return nullptr;
  }
  // The base part may lie at another address than the whole object, so the pointer cannot simply
  // be reused.
  void* self = info->UpcastTo(object, *declaring_);
  if (self == nullptr && error) {
    *error = "'" + info->fullName() + "' is not a '" + declaring_->fullName() + "'";
  }
  return self;
}

}  // namespace engine
