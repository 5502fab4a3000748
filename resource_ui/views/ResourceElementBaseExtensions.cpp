/*
 * Creates, attaches, deletes and searches UI records and their views. Records are listed in the
 * loader's sceneData and linked to parents; the searches go through the views. The walks downwards
 * keep an explicit stack, so depth costs heap memory rather than call stack, and a set of visited
 * entries, so a loop ends. Without a loader the functions still work on the records given.
 */
#include "resource_ui/views/ResourceElementBaseExtensions.h"

#include <algorithm>
#include <set>

#include "core/DBug.h"
#include "engine/core/SceneObject.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI::ResourceElementBaseExtensions {

namespace {
// Deletes the record and everything below it, each once, on a stack of its own (a chain of
// any length): a record's view goes and it leaves its parent before its children are
// deleted, and it leaves the loader's list after them.
void DeleteOnce(const std::shared_ptr<UIData>& top, std::set<const UIData*>& deleted,
                UIRootLoader* loader) {
  struct Level {
    std::shared_ptr<UIData> record;
    std::vector<std::shared_ptr<UIData>> children;
    size_t next = 0;
  };
  std::vector<Level> stack;
  const auto enter = [&stack, &deleted](const std::shared_ptr<UIData>& data) {
    if (!deleted.insert(data.get()).second) {
      static bool logged = false;
      if (!logged) {
        logged = true;
        DBUG(LogWarning("UI record \"" + data->id + "\" is its own descendant; the delete stops"));
      }
      return;
    }
    if (UIView* view = data->resourceElement.get()) engine::Object::Destroy(view->sceneObject());
    // A copy is kept because each child, on being entered, removes itself from its parent, which
    // would shift a list being walked.
    std::vector<std::shared_ptr<UIData>> children = data->children();
    if (auto parent = data->parent()) parent->DeleteChild(*data);
    stack.push_back({data, std::move(children), 0});
  };
  enter(top);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next < level.children.size()) {
      // Copied out, and next advanced, before enter: its push_back can move the stack's storage,
      // after which level no longer refers to anything valid.
      std::shared_ptr<UIData> child = level.children[level.next++];
      if (child) enter(child);
      continue;
    }
    // Reached once the children are done. For A with children B and C, and D under B, the views go
    // in the order A, B, D, C and the records leave the list as D, B, C, A.
    if (loader != nullptr) std::erase(loader->sceneData, level.record);
    stack.pop_back();
  }
}
// The active children, then child by child each one's own; a loop is walked once. The walk
// keeps its own stack.
void CollectActive(const UIView* top, std::set<const UIView*>& seen, std::vector<UIView*>& out) {
  struct Level {
    std::vector<UIView*> fresh;
    size_t next = 0;
  };
  std::vector<Level> stack;
  const auto enter = [&stack, &seen, &out](const UIView* view) {
    if (view == nullptr) return;
    std::vector<UIView*> fresh;
    for (UIView* child : view->activeChildren()) {
      if (seen.insert(child).second) fresh.push_back(child);
    }
    // Siblings go out together before their descendants. With A and B under the top, A1 under A,
    // A2 under A1 and B1 under B, the result is A, B, A1, A2, B1.
    out.insert(out.end(), fresh.begin(), fresh.end());
    stack.push_back({std::move(fresh), 0});
  };
  enter(top);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.fresh.size()) {
      stack.pop_back();
      continue;
    }
    UIView* child = level.fresh[level.next++];
    enter(child);
  }
}
}  // namespace

std::shared_ptr<UIData> CreateRoot() {
  auto root = std::make_shared<UIDataRoot>();
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->sceneData.push_back(root);
  return root;
}

// Links and lists the record but draws nothing; AddAsChildElement does that. A null parent leaves
// it listed without a parent.
std::shared_ptr<UIData> AddNewChild(const std::shared_ptr<UIData>& parent,
                                    const std::string& label) {
  auto child = std::make_shared<UIData>();
  if (!label.empty()) child->label(label);
  if (parent) parent->childrenIDs.push_back(child->id);
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->sceneData.push_back(child);
  return child;
}

UIView* AddAsChildElement(UIView* parent, const std::shared_ptr<UIData>& child,
                          engine::Transform* contentParent) {
  if (parent == nullptr || !parent->data || !child) return nullptr;
  UIRootLoader* loader = UIRootLoader::Instance();
  auto owner = parent->data->parent();
  if (owner && owner->parentResourceData) {
    child->parentResourceData = owner->parentResourceData;
  } else if (loader != nullptr) {
    child->parentResourceData = loader->currentEditingResourceData();
  }
  // A record made by AddNewChild may already be listed, and this check keeps it from being entered
  // twice.
  if (loader != nullptr && std::find(loader->sceneData.begin(), loader->sceneData.end(), child) ==
                               loader->sceneData.end()) {
    loader->sceneData.push_back(child);
  }
  parent->data->AddChild(*child);
  child->Initialize();
  child->Draw(contentParent, true);
  parent->SetDirty();
  return child->resourceElement.get();
}

void Delete(const std::shared_ptr<UIData>& data) {
  if (!data) return;
  std::set<const UIData*> deleted;
  DeleteOnce(data, deleted, UIRootLoader::Instance());
}

UIView* FindChildByID(UIView* view, const std::string& id) {
  if (view == nullptr || !view->data) return nullptr;
  std::set<const UIView*> seen;
  std::vector<UIView*> stack{view};
  // Depth first, children in order; a loop of records is walked once.
  while (!stack.empty()) {
    UIView* current = stack.back();
    stack.pop_back();
    if (!seen.insert(current).second || !current->data) continue;
    if (current->data->id == id) return current;
    const std::vector<UIView*> children = current->children();
    // Pushed last to first, since the stack gives back the latest entry first.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.push_back(*child);
  }
  return nullptr;
}

IUIViewGroup* GetUIViewGroupInParent(const UIView* view) {
  if (view == nullptr) return nullptr;
  std::set<const UIView*> seen{view};
  // Starts at the parent, so a view that is itself a group gets the group around it, and the
  // nearest one wins.
  for (UIView* up = view->parent(); up != nullptr && seen.insert(up).second; up = up->parent()) {
    if (auto* group = dynamic_cast<IUIViewGroup*>(up)) return group;
  }
  return nullptr;
}

std::vector<UIView*> GetActiveChildrenUIViewsRecursively(const UIView* view) {
  std::vector<UIView*> result;
  // The starting view counts as seen, so it stays out of the result even when a loop leads back to
  // it.
  std::set<const UIView*> seen{view};
  CollectActive(view, seen, result);
  return result;
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceElementBaseExtensions
