#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The code-built templates of the window elements. Every element template holds the
// frame the element views bind to by route.
namespace WindowElementTemplates {

constexpr const char* kLabelElement = "ResourceUI/WindowElements/LabelElement";
constexpr const char* kSeparator = "ResourceUI/WindowElements/Separator";
constexpr const char* kNoteElement = "ResourceUI/WindowElements/NoteElement";
constexpr const char* kNote = "ResourceUI/WindowElements/Note";
constexpr const char* kGroup = "ResourceUI/WindowElements/Group";
// The size of text in elements that no style sets.
constexpr float kTextSize = 14.0f;

// Registers every element template once.
void Register();
// A copy of the element template at `path` under `parent` (templates registered first).
engine::SceneObject* Instantiate(const char* path, engine::Transform* parent);
// Adds the frame under `root`: "WindowElement" with "Shadow", "Background", "Content"
// (holding the add-on strip "AddOns"), "LockOverlay" > "Message", "EditorOutline" and
// "EditorSelectable".
void BuildFrame(engine::SceneObject& root);

}  // namespace WindowElementTemplates
}  // namespace Quorvanta::UI::ResourceUI
