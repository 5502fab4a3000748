/*
 * Turns stored event calls into listeners on an engine event. PostProcess walks the parallel
 * arrays of EventData, while CreateGenericDelegate takes a single call and derives its listener
 * mode from the argument's type. Both end in AddListener, which looks up the method and converts
 * the argument once, at binding time, and leaves a delegate that fetches its target anew on each
 * call.
 */
#include "core/EngineEventPost.h"

#include <optional>
#include <typeindex>

#include "core/DBug.h"
#include "core/EngineEventUtility.h"
#include "engine/reflect/MethodInfo.h"

namespace Quorvanta {

namespace {

// Types are matched exactly: a std::string gives 5, but a const char* gives -1.
int32_t ModeOfArgument(const std::any& argument) {
  if (!argument.has_value()) return 1;
  const std::type_index type(argument.type());
  if (type == typeid(engine::Ref<engine::Object>) || type == typeid(engine::Object*)) return 2;
  if (type == typeid(int32_t) || type == typeid(int64_t)) return 3;
  if (type == typeid(float) || type == typeid(double)) return 4;
  if (type == typeid(std::string)) return 5;
  if (type == typeid(bool)) return 6;
  return -1;
}

// Adds the listener of one call; false with the reason when it cannot be made.
bool AddListener(engine::EngineEvent<>& event, engine::Object* target, const std::string& name,
                 int32_t mode, const std::any& stored, std::string* error) {
  if (target == nullptr) {
    if (error) *error = "the call's target is gone";
    return false;
  }
  const engine::MethodInfo* method = EngineEventUtility::FindMethod(*target, name, mode, error);
  if (method == nullptr) return false;
  // The outer optional tells a failed conversion apart from a std::any that is validly empty.
  std::optional<std::any> argument = EngineEventUtility::ArgumentFor(mode, stored);
  if (!argument) {
    if (error)
      *error = "the argument of '" + name + "' does not fit listener mode " + std::to_string(mode);
    return false;
  }
  // An object argument is held weakly, as the event's own stored calls hold it.
  engine::Ref<engine::Object> objectArgument;
  // In mode 2 the converted argument must hold exactly an engine::Object*, or the cast throws
  // std::bad_any_cast.
  if (mode == 2)
    objectArgument = engine::Ref<engine::Object>(std::any_cast<engine::Object*>(*argument));
  engine::Ref<engine::Object> targetRef(target);
  event.AddListener(target, engine::Delegate<>([targetRef, method, mode, objectArgument,
                                                value = std::move(*argument)]() {
                      engine::Object* self = targetRef.get();
                      // The event can outlive its target; the call then does nothing and logs
                      // nothing.
                      if (self == nullptr) return;
                      std::string failure;
                      // An object argument is looked up at each call, so one destroyed since
                      // binding is passed as null.
                      const std::any& passed = mode == 2 ? std::any(objectArgument.get()) : value;
                      if (!method->Invoke(*self, passed, &failure)) {
                        DBUG(LogErrorFormat("Event call '{0}' on '{1}' failed: {2}", Keys::Events,
                                            method->name(), self->name(), failure));
                      }
                    }));
  return true;
}

}  // namespace

void EngineEventPost::PostProcess(bool objectCallsAreLive) {
  // An event already present is kept and added to, and one exists afterwards even when there is no
  // EventData.
  if (!thisEvent) thisEvent = std::make_shared<engine::EngineEvent<>>();
  if (!EventData) return;
  const EngineEventData& data = *EventData;
  for (int32_t i = 0; i < data.Count; ++i) {
    const auto at = static_cast<size_t>(i);
    // Count may exceed the arrays: with Count 3 and two method names the loop stops after two
    // calls. A short Arguments array does not stop it, since a missing argument is treated as
    // empty.
    if (at >= data.Targets.size() || at >= data.ListenerModes.size() ||
        at >= data.MethodNames.size()) {
      break;
    }
    const int32_t mode = data.ListenerModes[at];
    // These calls are skipped without a warning; object calls are bound here only when
    // objectCallsAreLive is false.
    if (mode < 1 || mode > 6 || (mode == 2 && objectCallsAreLive)) continue;
    const std::any none;
    const std::any& argument = at < data.Arguments.size() ? data.Arguments[at] : none;
    std::string error;
    // A call that cannot be bound does not keep the following ones from being tried.
    if (!AddListener(*thisEvent, data.Targets[at].get(), data.MethodNames[at], mode, argument,
                     &error)) {
      DBUG(LogWarningFormat("Event call '{0}' not bound: {1}", nullptr, Keys::Events,
                            data.MethodNames[at], error));
    }
  }
}

bool EngineEventPost::CreateGenericDelegate(const std::any& argument, engine::Object* target,
                                            const std::string& methodName,
                                            engine::EngineEvent<>& event, std::string* error) {
  const int32_t mode = ModeOfArgument(argument);
  if (mode < 0) {
    if (error) *error = "an argument of this kind cannot be passed to a method";
    return false;
  }
  return AddListener(event, target, methodName, mode, argument, error);
}

}  // namespace Quorvanta
