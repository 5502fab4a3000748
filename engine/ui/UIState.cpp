/*
 * Creates the canvas lists of the current world on demand and ties the canvas module to the frame
 * loop when they are first made.
 */
#include "engine/ui/UIState.h"

#include <memory>

#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Player.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine::detail {

namespace {

void HookIntoFrameLoop() {
  // Function-local statics register each service once per process, although the factory calls this
  // again for every new world.
  static const Connection fades =
      Player::AddService(PlayerStage::Tweens, Delegate<>([] { Graphic::StepFades(); }));
  static const Connection update = Player::AddService(
      PlayerStage::CanvasUpdate, Delegate<>([] { Canvas::ForceUpdateCanvases(); }));
  (void)fades;
  (void)update;
}

}  // namespace

UIState& UIState::Current() {
  // A new world (Engine::Reset) starts with fresh canvas state.
  static PerWorld<UIState> state([] {
    HookIntoFrameLoop();
    return std::make_unique<UIState>();
  });
  return state.Get();
}

}  // namespace engine::detail
