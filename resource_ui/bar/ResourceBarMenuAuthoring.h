#pragma once

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class UIView;

// How authors add options to a bar menu (or to one of its sections) in admin edit mode:
// a list of option kinds, then the tool or the action object (and its state) they name.
namespace ResourceBarMenuAuthoring {

// The list "Add Child Element": "Tool Menu Option", "Action Object Menu Option" and, when
// `withSections`, "Sub-Menu Section" (sections do not nest). The new option becomes a
// child of `parent`'s record, drawn at once under `contentParent`.
void AddChildElement(UIView* parent, engine::Transform* contentParent, bool withSections);
// The list of registered tools and "Cancel"; a tool adds a tool option named after it.
void AddToolOption(UIView* parent, engine::Transform* contentParent);
// The list of action-object ids, then "Set Active State Name" with the object's states
// and "None"; adds an action-object option for them.
void AddActionObjectOption(UIView* parent, engine::Transform* contentParent);

}  // namespace ResourceBarMenuAuthoring

}  // namespace Quorvanta::UI::ResourceUI
