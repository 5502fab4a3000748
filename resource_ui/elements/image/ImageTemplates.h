#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI::ImageTemplates {

// Registers the image element and overlay templates once.
void Register();
// A copy of the template at `path` under `parent`.
engine::SceneObject* Instantiate(const char* path, engine::Transform* parent);

}  // namespace Quorvanta::UI::ResourceUI::ImageTemplates
