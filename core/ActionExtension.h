#pragma once

#include <functional>

#include "engine/core/Delegate.h"

namespace Quorvanta {

// Calls a callback only when it is set.
class ActionExtension {
 public:
  static void InvokeIfNotNull(const engine::Delegate<>& action) { action.InvokeIfNotNull(); }
  template <class T>
  static void InvokeIfNotNull(const engine::Delegate<T>& action, T parameter) {
    action.InvokeIfNotNull(std::move(parameter));
  }
};

// Calls a function only when it is set; a missing one gives T's default value.
class FuncExtension {
 public:
  template <class T>
  static T InvokeIfNotNull(const std::function<T()>& function) {
    return function ? function() : T{};
  }
};

}  // namespace Quorvanta
