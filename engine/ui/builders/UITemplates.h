#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

// Registers a template of canvas objects by resource path (Resources templates): the
// root gets a rectangle and the UI layer before `builder` fills it; children are made
// with UIFactory. Instantiate makes copies.
void RegisterUITemplate(std::string path, std::function<void(SceneObject& root)> builder);

}  // namespace engine
