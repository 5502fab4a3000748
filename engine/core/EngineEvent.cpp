/*
 * Runs the calls stored in an event by looking each method up by name at the moment of invocation.
 * For every stored call, the target's dynamic type leads to its registered type info, then to the
 * method; the call's mode supplies the argument, and the method is invoked through
 * Lifecycle::Safely. A call that fails at one of these steps is left behind and the loop goes on
 * to the next.
 */
#include "engine/core/EngineEvent.h"

#include <typeindex>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"

namespace engine {

void EngineEventBase::RemoveStoredCall(size_t index) {
  if (index < storedCalls_.size())
    storedCalls_.erase(storedCalls_.begin() + static_cast<std::ptrdiff_t>(index));
}

Object* EngineEventBase::GetPersistentTarget(int32_t index) const {
  // The range check comes before the cast, since -1 as a size_t would become a huge index.
  if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
  return storedCalls_[static_cast<size_t>(index)].target.get();
}

std::string EngineEventBase::GetPersistentMethodName(int32_t index) const {
  if (index < 0 || index >= GetPersistentEventCount()) return {};
  return storedCalls_[static_cast<size_t>(index)].methodName;
}

namespace {

// The argument of a stored call, or false when its mode gives none it can pass.
bool ArgumentOf(const StoredCall& call, const std::any& eventArgument, size_t eventArgumentCount,
                std::any& argument) {
  switch (call.mode) {
    case ListenerMode::EventDefined:
      // One std::any can carry only one value, so an event with two or more arguments cannot serve
      // this mode. With no arguments the copied value is empty.
      if (eventArgumentCount > 1) return false;
      argument = eventArgument;
      return true;
    case ListenerMode::Void:
      argument.reset();
      return true;
    case ListenerMode::Object:
      argument = std::any(call.objectArgument.object());
      return true;
    case ListenerMode::Int:
      argument = std::any(call.intArgument);
      return true;
    case ListenerMode::Float:
      argument = std::any(call.floatArgument);
      return true;
    case ListenerMode::String:
      argument = std::any(call.stringArgument);
      return true;
    case ListenerMode::Bool:
      argument = std::any(call.boolArgument);
      return true;
  }
  // Reached when the mode holds a number outside the enumerators, such as 7.
  return false;
}

}  // namespace

void EngineEventBase::InvokeStoredCalls(const std::any& eventArgument,
                                        size_t eventArgumentCount) const {
  // A called method may add or remove stored calls on this same event, which would invalidate
  // iterators into the member vector.
  const std::vector<StoredCall> snapshot = storedCalls_;
  for (const StoredCall& call : snapshot) {
    // Looked up anew for each entry, because an earlier call in the loop may have destroyed this
    // target.
    Object* target = call.target.object();
    if (!target || call.methodName.empty()) continue;
    const TypeInfo* type = Registry::Instance().Find(std::type_index(typeid(*target)));
    const MethodInfo* method = type ? type->FindMethod(call.methodName) : nullptr;
    if (!method) {
      Log::ErrorFormat(target, "Event call '{0}' not found on '{1}'", call.methodName,
                       target->name());
      continue;
    }
    std::any argument;
    if (!ArgumentOf(call, eventArgument, eventArgumentCount, argument)) {
      Log::ErrorFormat(target, "Event call '{0}': mode {1} cannot be passed", call.methodName,
                       static_cast<int32_t>(call.mode));
      continue;
    }
    // A method without a parameter ignores the argument the event would pass.
    if (!method->argumentType()) argument.reset();
    std::string error;
    // Stays false unless Invoke itself returns true; the log below also needs an error text.
    bool ok = false;
    Lifecycle::Safely(target, [&] { ok = method->Invoke(*target, argument, &error); });
    if (!ok && !error.empty()) {
      Log::ErrorFormat(target, "Event call '{0}' on '{1}' failed: {2}", call.methodName,
                       target->name(), error);
    }
  }
}

}  // namespace engine
