#include "ui/dialogs/KeyboardFocus.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI::KeyboardFocus {

namespace {
struct State {
  engine::Ref<engine::SceneObject> holder;
};
engine::PerWorld<State> state;
}  // namespace

void Gain(engine::SceneObject* object) {
  state->holder = object;
}

void Lose(engine::SceneObject* object) {
  if (object == nullptr || state->holder.get() == object) state->holder = nullptr;
}

engine::SceneObject* holder() {
  return state->holder.get();
}

}  // namespace Quorvanta::UI::KeyboardFocus
