#pragma once

#include <memory>
#include <utility>

#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"

namespace Quorvanta::Electrical {

// The shared handle of a node inside its own Setup, as its own type.
template <class T>
std::shared_ptr<T> SelfAs(T& node) {
  return std::static_pointer_cast<T>(node.shared_from_this());
}

// Subscribes `action(node)` to entering / leaving state `name` of `node` (nothing when the
// node has no such state). The node is held weakly: a freed node is skipped.
template <class T, class F>
void OnEnter(T& node, StateName name, F action) {
  const std::shared_ptr<State> state = node.GetState(name);
  if (!state) return;
  state->OnEnterState.Add([weak = std::weak_ptr<T>(SelfAs(node)), action = std::move(action)] {
    if (const std::shared_ptr<T> self = weak.lock()) action(*self);
  });
}

template <class T, class F>
void OnExit(T& node, StateName name, F action) {
  const std::shared_ptr<State> state = node.GetState(name);
  if (!state) return;
  state->OnExitState.Add([weak = std::weak_ptr<T>(SelfAs(node)), action = std::move(action)] {
    if (const std::shared_ptr<T> self = weak.lock()) action(*self);
  });
}

// Subscribes `action(node)` to entering / leaving state `name` of another node `source`
// (a child, usually); `node` is held weakly as above.
template <class T, class F>
void OnEnterOf(T& node, Locale& source, StateName name, F action) {
  const std::shared_ptr<State> state = source.GetState(name);
  if (!state) return;
  state->OnEnterState.Add([weak = std::weak_ptr<T>(SelfAs(node)), action = std::move(action)] {
    if (const std::shared_ptr<T> self = weak.lock()) action(*self);
  });
}

template <class T, class F>
void OnExitOf(T& node, Locale& source, StateName name, F action) {
  const std::shared_ptr<State> state = source.GetState(name);
  if (!state) return;
  state->OnExitState.Add([weak = std::weak_ptr<T>(SelfAs(node)), action = std::move(action)] {
    if (const std::shared_ptr<T> self = weak.lock()) action(*self);
  });
}

// The property of `kind`, set to `value` when the node has it.
inline void SetPropertyValue(Locale& node, Measurable kind, float value) {
  if (const std::shared_ptr<PhysicalProperty> p = node.GetProperty(kind)) p->SetValue(value);
}

}  // namespace Quorvanta::Electrical
