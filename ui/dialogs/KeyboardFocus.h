#pragma once

namespace engine {
class SceneObject;
}

// Which input element holds the keyboard, so that the walking keys leave the view alone
// while a person types. Text inputs of dialogs report here when they gain and lose focus.
namespace Quorvanta::UI::KeyboardFocus {

void Gain(engine::SceneObject* object);
// Clears the holder when it is `object` or when `object` is null.
void Lose(engine::SceneObject* object);
engine::SceneObject* holder();

}  // namespace Quorvanta::UI::KeyboardFocus
