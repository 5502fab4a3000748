#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {

// How a stored call gets its argument.
enum class ListenerMode : int32_t {
  EventDefined = 0,  // the argument of the invocation
  Void = 1,
  Object = 2,
  Int = 3,
  Float = 4,
  String = 5,
  Bool = 6,
};

// A call configured in a scene: a method of a target object, by name, with an argument
// by mode. Resolved through the type registry when the event runs.
struct StoredCall {
  Ref<Object> target;
  std::string methodName;
  ListenerMode mode = ListenerMode::EventDefined;
  Ref<Object> objectArgument;
  std::string objectArgumentType;  // the type-name text stored with the object argument
  int32_t intArgument = 0;
  float floatArgument = 0.0f;
  std::string stringArgument;
  bool boolArgument = false;
};

// The part of an engine event that does not depend on its argument types: the stored
// calls. Event classes of the system derive from EngineEvent<...>.
class EngineEventBase {
 public:
  virtual ~EngineEventBase() = default;

  const std::vector<StoredCall>& storedCalls() const { return storedCalls_; }
  std::vector<StoredCall>& storedCalls() { return storedCalls_; }
  void AddStoredCall(StoredCall call) { storedCalls_.push_back(std::move(call)); }
  void RemoveStoredCall(size_t index);
  int32_t GetPersistentEventCount() const { return static_cast<int32_t>(storedCalls_.size()); }
  Object* GetPersistentTarget(int32_t index) const;
  std::string GetPersistentMethodName(int32_t index) const;

  virtual void RemoveAllListeners() = 0;
  // Run-time listeners still alive.
  virtual size_t listenerCount() const = 0;

 protected:
  EngineEventBase() = default;
  EngineEventBase(const EngineEventBase&) = default;
  EngineEventBase& operator=(const EngineEventBase&) = default;
  EngineEventBase(EngineEventBase&&) noexcept = default;
  EngineEventBase& operator=(EngineEventBase&&) noexcept = default;

  // Runs the stored calls in order over a snapshot; `eventArgument` (empty for an event
  // without arguments) serves the EventDefined calls. Dead targets are skipped; a call
  // that cannot be resolved or fails is logged.
  void InvokeStoredCalls(const std::any& eventArgument, size_t eventArgumentCount) const;

 private:
  std::vector<StoredCall> storedCalls_;
};

namespace detail {
template <class A>
std::any BoxEventArgument(const A& value) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_pointer_v<D> &&
                std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
    return std::any(
        static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(value)));
  } else if constexpr (requires { value.object(); }) {  // Ref<T>
    return std::any(value.object());
  } else {
    return std::any(D(value));
  }
}
}  // namespace detail

// An event with stored calls (configured in a scene) and run-time listeners. Invoking it
// runs the stored calls in order, then the listeners in registration order; changes made
// during an invocation take effect from the next one; dead targets and owners are
// skipped. Copies keep the stored calls (scene data) but not the listeners.
template <class... Args>
class EngineEvent : public EngineEventBase {
 public:
  EngineEvent() = default;
  EngineEvent(const EngineEvent& other) : EngineEventBase(other) {}
  EngineEvent& operator=(const EngineEvent& other) {
    EngineEventBase::operator=(other);
    return *this;
  }
  // A move keeps the listeners too: the event is the same one in a new place.
  EngineEvent(EngineEvent&&) noexcept = default;
  EngineEvent& operator=(EngineEvent&&) noexcept = default;

  void AddListener(Delegate<Args...> listener) { listeners_.Add(std::move(listener)); }
  // Ended when `owner` is destroyed.
  void AddListener(const Object* owner, Delegate<Args...> listener) {
    listeners_.Add(owner, std::move(listener));
  }
  void RemoveListener(const Delegate<Args...>& listener) { listeners_.Remove(listener); }
  void RemoveAllListeners() override { listeners_.Clear(); }
  size_t listenerCount() const override { return listeners_.count(); }

  void Invoke(Args... args) const {
    if (!storedCalls().empty()) {
      if constexpr (sizeof...(Args) == 1) {
        InvokeStoredCalls(detail::BoxEventArgument(args...), 1);
      } else {
        InvokeStoredCalls(std::any(), sizeof...(Args));
      }
    }
    listeners_.Raise(args...);
  }
  void InvokeIfNotNull(Args... args) const { Invoke(args...); }

 private:
  Signal<Args...> listeners_;
};

}  // namespace engine
