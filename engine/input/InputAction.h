#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/KeyCode.h"
#include "engine/input/XRDevice.h"

namespace engine {

class InputState;
class InputAction;
class InputActionMap;

// A control an action reads.
struct InputBinding {
  enum class Source : int32_t { Key, MouseButton, XRButton, XRAxis };

  Source source = Source::Key;
  KeyCode key = KeyCode::None;
  int32_t mouseButton = 0;
  XRHand hand = XRHand::Left;
  XRButton xrButton = XRButton::Primary;
  XRAxis xrAxis = XRAxis::Trigger;

  static InputBinding Key(KeyCode key);
  static InputBinding Mouse(int32_t button);
  static InputBinding XR(XRHand hand, XRButton button);
  static InputBinding XR(XRHand hand, XRAxis axis);

  // The control's value this frame: 1 or 0 for a button, the value for an axis.
  float ReadValue(const InputState& state) const;
  // A button pressed and released between two frames.
  bool Tapped(const InputState& state) const;
};

enum class InputActionType : int32_t {
  Value = 0,        // performs when actuated and on every change while actuated
  Button = 1,       // performs when pressed past 0.5
  PassThrough = 2,  // performs on every change, never starts or cancels
};

enum class InputActionPhase : int32_t {
  Disabled = 0,
  Waiting = 1,
  Started = 2,
  Performed = 3,
  Canceled = 4,
};

// What a callback receives.
struct InputActionContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  float value = 0.0f;

  float ReadValue() const { return value; }
};

// An action: a name, bindings, and callbacks raised when the bound controls change. An
// action belongs to a map and runs while it and its map are enabled; the input state
// evaluates it at the start of each frame.
class InputAction {
 public:
  InputAction(InputActionMap* map, std::string name, InputActionType type);

  const std::string& name() const { return name_; }
  InputActionType type() const { return type_; }
  InputActionMap* actionMap() const { return map_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  void AddBinding(const InputBinding& binding) { bindings_.push_back(binding); }

  void Enable();
  // Disabling an action in progress raises `canceled`.
  void Disable();
  bool enabled() const { return enabled_; }
  InputActionPhase phase() const { return phase_; }
  float ReadValue() const { return value_; }
  // Performed in this frame's evaluation.
  bool WasPerformedThisFrame() const { return performedFrame_ == frame_ && frame_ != 0; }

  // Raised from `Input::state().BeginFrame`; a listener that throws is logged and the others
  // still run.
  Signal<const InputActionContext&> started;
  Signal<const InputActionContext&> performed;
  Signal<const InputActionContext&> canceled;

 private:
  friend class InputActionMap;
  void Evaluate(const InputState& state);
  void Raise(const Signal<const InputActionContext&>& event, InputActionPhase phase);

  InputActionMap* map_;
  std::string name_;
  InputActionType type_;
  std::vector<InputBinding> bindings_;
  bool enabled_ = false;
  bool actuated_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  float value_ = 0.0f;
  int64_t frame_ = 0;
  int64_t performedFrame_ = -1;
};

// A named set of actions, enabled and disabled together. Held by shared_ptr: enabling it
// registers it, weakly, with the process-wide input state (`Input::state()`), so a map
// nobody holds stops by itself.
class InputActionMap : public std::enable_shared_from_this<InputActionMap> {
 public:
  static std::shared_ptr<InputActionMap> Create(std::string name);

  const std::string& name() const { return name_; }
  // Adds an action (the map owns it; the reference stays valid as long as the map lives).
  InputAction& AddAction(std::string name, InputActionType type = InputActionType::Value,
                         const InputBinding* binding = nullptr);
  InputAction& AddAction(std::string name, InputActionType type, const InputBinding& binding) {
    return AddAction(std::move(name), type, &binding);
  }
  // The action of that name, or null.
  InputAction* FindAction(std::string_view name) const;
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

  // Enables every action and registers the map with `Input::state()`.
  void Enable();
  // As Enable, with another input state (tests that keep their own).
  void Enable(InputState& state);
  void Disable();
  // Some action of the map is enabled.
  bool enabled() const;

  // Evaluates the enabled actions against this frame's state. Called by the input state.
  void Update(const InputState& state);

 private:
  explicit InputActionMap(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
