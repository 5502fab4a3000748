#include "engine/input/Input.h"

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

struct Slot {
  std::unique_ptr<InputState> state;
  uint64_t generation = 0;
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// Refreshes the input at the start of every frame, before anything reads it. Hooked once,
// on first use; the hook outlives world resets.
void HookIntoFrameLoop() {
  static const Connection hook =
      Player::AddService(PlayerStage::Delivery,
                         Delegate<>([] { Input::state().BeginFrame(Time::unscaledDeltaTime()); }));
  (void)hook;
}

}  // namespace

InputState& Input::state() {
  Slot& slot = TheSlot();
  // A new world (Engine::Reset) starts with fresh input.
  if (!slot.state || slot.generation != Engine::generation()) {
    slot.state = std::make_unique<InputState>();
    slot.generation = Engine::generation();
    HookIntoFrameLoop();
  }
  return *slot.state;
}

void Input::Reset() {
  Slot& slot = TheSlot();
  slot.state = std::make_unique<InputState>();
  slot.generation = Engine::generation();
  HookIntoFrameLoop();
}

}  // namespace engine
