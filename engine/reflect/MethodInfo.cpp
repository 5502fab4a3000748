/*
 * Runs a registered method on an engine object, on a record or without a target. The three public
 * entries settle which pointer to pass, and all of them end in Call, which turns an exception into
 * false and a reason.
 */
#include "engine/reflect/MethodInfo.h"

#include <exception>
#include <utility>

#include "engine/reflect/TypeInfo.h"

namespace engine {

MethodInfo::MethodInfo(const TypeInfo& declaring, std::string name,
                       std::optional<std::type_index> argumentType,
                       std::optional<std::type_index> parameterClass, bool isStatic, Thunk thunk)
    : declaring_(&declaring),
      name_(std::move(name)),
      argumentType_(argumentType),
      parameterClass_(parameterClass),
      static_(isStatic),
      thunk_(std::move(thunk)) {}

bool MethodInfo::Invoke(Object& target, const std::any& argument, std::string* error) const {
  if (static_) return Call(nullptr, argument, error);
  // The thunk needs a pointer to the declaring type, which may differ from the address of the
  // Object part.
  void* self = declaring_->FromObject(target);
  if (self == nullptr) {
    if (error) {
      *error = "the target is not a '" + declaring_->fullName() + "', so it has no method '" +
               name_ + "'";
    }
    return false;
  }
  return Call(self, argument, error);
}

bool MethodInfo::InvokeOn(void* self, const std::any& argument, std::string* error) const {
  // Static methods ignore the target, so null is an error only for the others.
  if (self == nullptr && !static_) {
    if (error) *error = "no target for method '" + name_ + "'";
    return false;
  }
  return Call(self, argument, error);
}

bool MethodInfo::InvokeStatic(const std::any& argument, std::string* error) const {
  if (!static_) {
    if (error) *error = "method '" + name_ + "' is not static";
    return false;
  }
  return Call(nullptr, argument, error);
}

bool MethodInfo::Call(void* self, const std::any& argument, std::string* error) const {
  // No exception leaves this function; both handlers fall through to the final false.
  try {
    return thunk_(self, argument, error);
  } catch (const std::exception& e) {
    if (error) *error = "method '" + name_ + "' failed: " + e.what();
  } catch (...) {
    if (error) *error = "method '" + name_ + "' failed";
  }
  return false;
}

}  // namespace engine
