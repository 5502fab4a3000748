#pragma once

namespace engine {
class SceneObject;
}

// Which input element holds the keyboard, so that the walking keys leave the view alone
// while a person types. Text inputs of dialogs report here when they gain and lose focus.
namespace Quorvanta::UI::KeyboardFocus {

// The walking controller's side: told of each gain and loss. The controller installs it
// when its types register; without one only the holder is kept.
struct Listener {
  void (*gained)(engine::SceneObject* object) = nullptr;
  void (*lost)(engine::SceneObject* object) = nullptr;
};
Listener& listener();

void Gain(engine::SceneObject* object);
// Clears the holder when it is `object` or when `object` is null.
void Lose(engine::SceneObject* object);
engine::SceneObject* holder();

}  // namespace Quorvanta::UI::KeyboardFocus
