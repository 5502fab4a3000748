#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class IUIViewGroup;
class UIData;
class UIView;

// Tree operations on records and their views.
namespace ResourceElementBaseExtensions {

// A new root record, appended to the loader's records.
std::shared_ptr<UIData> CreateRoot();
// A new plain record listed directly under `parent` (label set when not empty), appended
// to the loader's records.
std::shared_ptr<UIData> AddNewChild(const std::shared_ptr<UIData>& parent,
                                    const std::string& label);
// Adds `child` under the view's record, draws it at once under `contentParent` and returns
// its view. The child belongs to the document of the record's parent, else to the
// document being edited.
UIView* AddAsChildElement(UIView* parent, const std::shared_ptr<UIData>& child,
                          engine::Transform* contentParent);
// Deletes the record and its subtree: views destroyed, ids taken off their parents,
// records taken out of the loader's list. A loop of child ids stops at a record already
// deleted.
void Delete(const std::shared_ptr<UIData>& data);
// The view whose record has the id, searched depth first from `view`, or null.
UIView* FindChildByID(UIView* view, const std::string& id);
// The nearest enclosing view group, the view itself not considered.
IUIViewGroup* GetUIViewGroupInParent(const UIView* view);
// The view's active children, each followed by its own result.
std::vector<UIView*> GetActiveChildrenUIViewsRecursively(const UIView* view);

}  // namespace ResourceElementBaseExtensions

}  // namespace Quorvanta::UI::ResourceUI
