#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/AttributeSet.h"
#include "engine/reflect/TypeDesc.h"

namespace engine {

class TypeInfo;

// One field or property of a registered type. `self` arguments point at an object of the
// declaring type (TypeInfo::UpcastTo gives that pointer from a derived object); static
// members ignore it.
class MemberInfo {
 public:
  enum class Kind : uint8_t { Field, Property };
  // Fields: the address of the member in `self`.
  using AddressFn = std::function<void*(void* self)>;
  // Properties: the value in a box of exactly the member's type, and storing such a box.
  using GetterFn = std::function<std::any(const void* self)>;
  using SetterFn = std::function<void(void* self, const std::any& value)>;

  MemberInfo(const TypeInfo& declaring, std::string name, const TypeDesc& type, Kind kind,
             bool isStatic);

  const std::string& name() const { return name_; }
  Kind memberKind() const { return kind_; }
  bool isField() const { return kind_ == Kind::Field; }
  bool isProperty() const { return kind_ == Kind::Property; }
  const TypeDesc& type() const { return *type_; }
  const TypeInfo& declaringType() const { return *declaring_; }
  bool isStatic() const { return static_; }
  bool isPublic() const { return public_; }
  bool canRead() const { return address_ || getter_; }
  bool canWrite() const { return writable_ && (address_ || setter_); }
  const AttributeSet& attributes() const { return attributes_; }
  bool HasAttribute(std::string_view name) const { return attributes_.Has(name); }
  bool jsonIgnore() const { return HasAttribute(attributes::kJsonIgnore); }
  bool obsolete() const { return HasAttribute(attributes::kObsolete); }

  // Boxed access: a copy of the value (empty when the member cannot be read), and storing
  // a box of exactly the member's type (a text member also takes const char* and
  // std::string_view). A wrong type or a read-only member is refused with a reason.
  std::any Get(const void* self) const;
  bool Set(void* self, const std::any& value, std::string* error = nullptr) const;
  // The same on an object of a registered type C that is the declaring type or derives
  // from it; refused when C is not registered or not such a type.
  template <class C>
  std::any GetFrom(const C& object) const {
    const void* self = SelfOf(typeid(C), const_cast<C*>(&object), nullptr);
    return self != nullptr || static_ ? Get(self) : std::any();
  }
  template <class C>
  bool SetOn(C& object, const std::any& value, std::string* error = nullptr) const {
    void* self = SelfOf(typeid(C), &object, error);
    if (self == nullptr && !static_) return false;
    return Set(self, value, error);
  }

  // Storage access for the serializers. Fields give their address (null for properties).
  void* Address(void* self) const { return address_ ? address_(self) : nullptr; }
  const void* Address(const void* self) const {
    return address_ ? address_(const_cast<void*>(self)) : nullptr;
  }
  // Calls fn(const void* value) with the member's value; false when it cannot be read.
  template <class F>
  bool Read(const void* self, F&& fn) const {
    if (address_) {
      fn(static_cast<const void*>(address_(const_cast<void*>(self))));
      return true;
    }
    if (!getter_) return false;
    std::any box = getter_(self);
    fn(static_cast<const void*>(type_->AddressIn(box)));
    return true;
  }
  // Lets fill(void* value) -> bool change the member: a field in place, a property through
  // a box that starts as its current value and is stored only when fill succeeds.
  template <class F>
  bool Write(void* self, F&& fill) const {
    if (!canWrite()) return false;
    if (address_) return fill(address_(self));
    std::any box = getter_ ? getter_(self) : type_->MakeDefault();
    if (!fill(type_->AddressIn(box))) return false;
    setter_(self, box);
    return true;
  }

  // Set up by the type builder.
  void SetField(AddressFn address, bool writable);
  void SetAccessors(GetterFn getter, SetterFn setter);
  void SetPublic(bool value) { public_ = value; }
  AttributeSet& mutableAttributes() { return attributes_; }

 private:
  void* SelfOf(std::type_index type, void* object, std::string* error) const;

  const TypeInfo* declaring_;
  std::string name_;
  const TypeDesc* type_;
  Kind kind_;
  bool static_;
  bool public_ = true;
  bool writable_ = true;
  AddressFn address_;
  GetterFn getter_;
  SetterFn setter_;
  AttributeSet attributes_;
};

}  // namespace engine
