#include "engine/ui/UIState.h"

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::detail {

namespace {

struct Slot {
  std::unique_ptr<UIState> state;
  uint64_t generation = 0;
};

void HookIntoFrameLoop() {
  static const Connection fades =
      Player::AddService(PlayerStage::Tweens, Delegate<>([] { Graphic::StepFades(); }));
  static const Connection update =
      Player::AddService(PlayerStage::Render, Delegate<>([] { Canvas::ForceUpdateCanvases(); }));
  (void)fades;
  (void)update;
}

}  // namespace

UIState& UIState::Current() {
  static Slot slot;
  if (!slot.state || slot.generation != Engine::generation()) {
    slot.state = std::make_unique<UIState>();
    slot.generation = Engine::generation();
    HookIntoFrameLoop();
  }
  return *slot.state;
}

}  // namespace engine::detail
