#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/AttributeSet.h"

namespace engine {

class Object;
class TypeInfo;

// A method of a registered type, callable by name with no argument or one argument of
// bool, int32_t, float, std::string or an engine object. The argument travels in a
// std::any holding exactly argumentType() (an object argument as engine::Object*, null
// allowed). The method's result, if any, is dropped; an exception it throws is caught and
// reported as an error.
class MethodInfo {
 public:
  // Calls the method on `self` (an object of the declaring type; ignored when static).
  using Thunk = std::function<bool(void* self, const std::any& argument, std::string* error)>;

  MethodInfo(const TypeInfo& declaring, std::string name,
             std::optional<std::type_index> argumentType,
             std::optional<std::type_index> parameterClass, bool isStatic, Thunk thunk);

  const std::string& name() const { return name_; }
  const TypeInfo& declaringType() const { return *declaring_; }
  // The boxed argument the method takes, or none for a method without argument.
  std::optional<std::type_index> argumentType() const { return argumentType_; }
  // For an object argument: the class the parameter declares (an engine object type).
  std::optional<std::type_index> parameterClass() const { return parameterClass_; }
  bool isStatic() const { return static_; }
  const AttributeSet& attributes() const { return attributes_; }
  bool deprecated() const {
    return attributes_.Has(attributes::kDeprecated) || attributes_.Has(attributes::kObsolete);
  }

  // Calls the method on an engine object. The target must be of the declaring type (or
  // derived from it), checked with a dynamic cast; a mismatch, a wrong argument or an
  // exception from the method gives false and a reason in `error`.
  bool Invoke(Object& target, const std::any& argument, std::string* error = nullptr) const;
  // The same for a record: `self` points at an object of the declaring type.
  bool InvokeOn(void* self, const std::any& argument, std::string* error = nullptr) const;
  // A static method.
  bool InvokeStatic(const std::any& argument, std::string* error = nullptr) const;

  AttributeSet& mutableAttributes() { return attributes_; }

 private:
  bool Call(void* self, const std::any& argument, std::string* error) const;

  const TypeInfo* declaring_;
  std::string name_;
  std::optional<std::type_index> argumentType_;
  std::optional<std::type_index> parameterClass_;
  bool static_;
  Thunk thunk_;
  AttributeSet attributes_;
};

}  // namespace engine
