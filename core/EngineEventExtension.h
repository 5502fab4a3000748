#pragma once

#include <type_traits>

#include "engine/core/EngineEvent.h"

namespace Quorvanta {

// Invoking an engine event only when it is set.
struct EngineEventExtension {
  template <class... Args>
  static void InvokeIfNotNull(const engine::EngineEvent<Args...>* event,
                              std::type_identity_t<Args>... args) {
    if (event != nullptr) event->Invoke(args...);
  }
};

struct EngineEventExtensions {
  static void InvokeSafe(const engine::EngineEvent<>* event) {
    if (event != nullptr) event->Invoke();
  }
};

}  // namespace Quorvanta
