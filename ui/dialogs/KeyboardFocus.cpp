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

Listener& listener() {
  static Listener installed;
  return installed;
}

// The walking controller, when there is one, stops reading its keys while an input holds
// the focus.
void Gain(engine::SceneObject* object) {
  state->holder = object;
  if (listener().gained != nullptr) listener().gained(object);
}

void Lose(engine::SceneObject* object) {
  if (object == nullptr || state->holder.get() == object) state->holder = nullptr;
  if (listener().lost != nullptr) listener().lost(object);
}

engine::SceneObject* holder() {
  return state->holder.get();
}

}  // namespace Quorvanta::UI::KeyboardFocus
