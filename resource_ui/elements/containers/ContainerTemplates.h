#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The code-built templates of the multi-page container and the category dropdown.
namespace ContainerTemplates {

constexpr const char* kMultiPageElement = "ResourceUI/WindowElements/MultiPageElement";
constexpr const char* kMultiPageTab = "ResourceUI/WindowElements/MultiPageElementTabButton";
constexpr const char* kCategoryDropdown = "ResourceUI/WindowElements/CategoryDropdown";
constexpr const char* kCategoryPage = "ResourceUI/WindowElements/CategoryDropdownPage";
constexpr const char* kCategoryPageOption = "ResourceUI/WindowElements/CategoryDropdownPageOption";

// Registers every container template once.
void Register();
// A copy of the template at `path` under `parent` (templates registered first).
engine::SceneObject* Instantiate(const char* path, engine::Transform* parent);

}  // namespace ContainerTemplates
}  // namespace Quorvanta::UI::ResourceUI
