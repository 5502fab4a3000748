#include "engine/input/Input.h"

#include <memory>

#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// Refreshes the input at the start of every frame, before anything reads it. Hooked once,
// on first use; the hook outlives world resets.
void HookIntoFrameLoop() {
  static const Connection hook =
      Player::AddService(PlayerStage::Delivery,
                         Delegate<>([] { Input::state().BeginFrame(Time::unscaledDeltaTime()); }));
  (void)hook;
}

// The input of the current world: a new world (Engine::Reset) starts with fresh input.
PerWorld<InputState>& World() {
  static PerWorld<InputState> input([] {
    HookIntoFrameLoop();
    return std::make_unique<InputState>();
  });
  return input;
}

}  // namespace

InputState& Input::state() {
  return World().Get();
}

void Input::Reset() {
  World().Renew();
}

}  // namespace engine
