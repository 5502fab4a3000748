/*
 * Turns the readings of bound keys, buttons and axes into started, performed and canceled events.
 * A map's Update evaluates its actions against an input state; each action combines its bindings
 * into one value and compares it with what it remembered from the previous evaluation. Enabling
 * registers the map with an input state and clears that memory. Handlers run in the middle of an
 * evaluation and may disable the action, so enabled_ is checked again between events.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace engine {

// ---- InputBinding ----

InputBinding InputBinding::Key(KeyCode key) {
  InputBinding b;
  b.source = Source::Key;
  b.key = key;
  return b;
}

InputBinding InputBinding::Mouse(int32_t button) {
  InputBinding b;
  b.source = Source::MouseButton;
  b.mouseButton = button;
  return b;
}

InputBinding InputBinding::XR(XRHand hand, XRButton button) {
  InputBinding b;
  b.source = Source::XRButton;
  b.hand = hand;
  b.xrButton = button;
  return b;
}

InputBinding InputBinding::XR(XRHand hand, XRAxis axis) {
  InputBinding b;
  b.source = Source::XRAxis;
  b.hand = hand;
  b.xrAxis = axis;
  return b;
}

float InputBinding::ReadValue(const InputState& state) const {
  switch (source) {
    case Source::Key:
      return state.GetKey(key) ? 1.0f : 0.0f;
    case Source::MouseButton:
      return state.GetMouseButton(mouseButton) ? 1.0f : 0.0f;
    case Source::XRButton:
      return state.controller(hand).GetButton(xrButton) ? 1.0f : 0.0f;
    case Source::XRAxis:
      return state.controller(hand).GetAxis(xrAxis);
  }
  return 0.0f;
}

// True for a press that began and ended within one frame. ReadValue gives 0 for it, so Evaluate
// would otherwise miss it.
bool InputBinding::Tapped(const InputState& state) const {
  switch (source) {
    case Source::Key:
      return state.GetKeyDown(key) && !state.GetKey(key);
    case Source::MouseButton:
      return state.GetMouseButtonDown(mouseButton) && !state.GetMouseButton(mouseButton);
    case Source::XRButton: {
      const XRControllerState& c = state.controller(hand);
      return c.GetButtonDown(xrButton) && !c.GetButton(xrButton);
    }
    case Source::XRAxis:
      return false;
  }
  return false;
}

// ---- InputAction ----

InputAction::InputAction(InputActionMap* map, std::string name, InputActionType type)
    : map_(map), name_(std::move(name)), type_(type) {}

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  actuated_ = false;
  value_ = 0.0f;
  phase_ = InputActionPhase::Waiting;
  // shared_from_this() needs a map owned by a shared_ptr, as Create makes it.
  if (map_ != nullptr) Input::state().RegisterActionMap(map_->shared_from_this());
}

void InputAction::Disable() {
  if (!enabled_) return;
  // Remembered before the state is cleared, so that canceled is raised only for an action in
  // progress; its handlers already see the action disabled with value 0.
  const bool inProgress = actuated_;
  enabled_ = false;
  actuated_ = false;
  value_ = 0.0f;
  if (inProgress) Raise(canceled, InputActionPhase::Canceled);
  // Set last because Raise leaves the phase at Canceled.
  phase_ = InputActionPhase::Disabled;
}

void InputAction::Raise(const Signal<const InputActionContext&>& event, InputActionPhase phase) {
  phase_ = phase;
  if (phase == InputActionPhase::Performed) performedFrame_ = frame_;
  event.Raise(InputActionContext{this, phase, value_});
}

void InputAction::Evaluate(const InputState& state) {
  frame_ = state.frame();
  if (!enabled_) return;
  float value = 0.0f;
  bool tapped = false;
  for (const InputBinding& binding : bindings_) {
    const float v = binding.ReadValue(state);
    // The reading of largest magnitude wins with its sign kept: -0.8 beats 0.5. On a tie the
    // earlier binding stays.
    if (std::fabs(v) > std::fabs(value)) value = v;
    tapped = tapped || binding.Tapped(state);
  }
  // A button needs half travel in either direction, so 0.4 is not a press and -0.6 is; other types
  // react to any nonzero value.
  const bool actuated = type_ == InputActionType::Button ? std::fabs(value) >= 0.5f : value != 0.0f;

  if (type_ == InputActionType::PassThrough) {
    // A tap performs twice: first with 1, then below with 0, because value_ is now 1. If the first
    // handler disables the action, value_ is already 0 and the second event does not come.
    if (!actuated && tapped) {
      value_ = 1.0f;
      Raise(performed, InputActionPhase::Performed);
    }
    if (value != value_) {
      value_ = value;
      Raise(performed, InputActionPhase::Performed);
    }
    // Staying false here means Disable raises no canceled for a pass-through action.
    actuated_ = false;
    return;
  }

  if (!actuated_ && actuated) {
    actuated_ = true;
    value_ = value;
    Raise(started, InputActionPhase::Started);
    if (enabled_) Raise(performed, InputActionPhase::Performed);
  } else if (actuated_ && actuated) {
    // A held button performs once, while a Value action performs again on each change.
    if (type_ == InputActionType::Value && value != value_) {
      value_ = value;
      Raise(performed, InputActionPhase::Performed);
    }
  } else if (actuated_ && !actuated) {
    // Cleared before the event, so a handler that calls Disable does not cause a second canceled.
    actuated_ = false;
    value_ = value;
    Raise(canceled, InputActionPhase::Canceled);
    if (enabled_) phase_ = InputActionPhase::Waiting;
  } else if (tapped) {
    // Pressed and released between two frames: the whole press in one frame.
    value_ = 1.0f;
    Raise(started, InputActionPhase::Started);
    if (enabled_) Raise(performed, InputActionPhase::Performed);
    value_ = 0.0f;
    if (enabled_) Raise(canceled, InputActionPhase::Canceled);
    if (enabled_) phase_ = InputActionPhase::Waiting;
  }
}

// ---- InputActionMap ----

std::shared_ptr<InputActionMap> InputActionMap::Create(std::string name) {
  return std::shared_ptr<InputActionMap>(new InputActionMap(std::move(name)));
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type,
                                       const InputBinding* binding) {
  // Each action has its own allocation, so the returned reference stays valid when the vector
  // grows.
  actions_.push_back(std::make_unique<InputAction>(this, std::move(name), type));
  InputAction& action = *actions_.back();
  if (binding != nullptr) action.AddBinding(*binding);
  return action;
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
  for (const auto& action : actions_) {
    if (action->name() == name) return action.get();
  }
  return nullptr;
}

void InputActionMap::Enable() {
  Enable(Input::state());
}

void InputActionMap::Enable(InputState& state) {
  // The fields are set directly below because InputAction::Enable would register the map with
  // Input::state() rather than with the state passed in.
  state.RegisterActionMap(shared_from_this());
  for (const auto& action : actions_) {
    if (action->enabled_) continue;
    action->enabled_ = true;
    action->actuated_ = false;
    action->value_ = 0.0f;
    action->phase_ = InputActionPhase::Waiting;
  }
}

void InputActionMap::Disable() {
  for (const auto& action : actions_)
    action->Disable();
}

bool InputActionMap::enabled() const {
  return std::any_of(actions_.begin(), actions_.end(),
                     [](const auto& action) { return action->enabled(); });
}

void InputActionMap::Update(const InputState& state) {
  // Actions added by a callback wait for the next frame.
  const size_t count = actions_.size();
  // Indexing survives a reallocation when a handler adds an action, and the second bound covers a
  // list that has shrunk.
  for (size_t i = 0; i < count && i < actions_.size(); ++i)
    actions_[i]->Evaluate(state);
}

}  // namespace engine
