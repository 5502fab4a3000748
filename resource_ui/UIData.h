#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/PropertyData.h"

namespace engine {
class Transform;
}

namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

class IAssessable;
class IUIDataGroup;
class UIData;
class UIRootLoader;
class UIView;
using UIDataPtr = std::shared_ptr<UIData>;

// One record of the authored in-scene UI: an id, the ids of its children in display
// order, the base bag stored with the scene and the scenario override bag. Records are
// joined into a tree through the loader's list.
class UIData : public std::enable_shared_from_this<UIData> {
 public:
  // A fresh GUID id.
  UIData();
  // A fresh id and the label.
  explicit UIData(const std::string& label);
  // The same id, a copy of the child ids, and the same base entries (shared, not cloned);
  // the override bag starts empty.
  UIData(const UIData& data);
  UIData& operator=(const UIData&) = delete;
  virtual ~UIData() = default;

  // Trimmed, tabs as three spaces; "Label" without a non-empty base "label" text.
  virtual std::string label() const;
  virtual void label(const std::string& text);
  virtual bool isHidden() const;
  // isHidden(), computed once per record while a ParentLookupScope lives (the layout pass
  // asks it of every child and ancestor many times); a plain call otherwise.
  bool isHiddenInPass() const;
  // Creates this record's view under `contentParent` and binds it; kinds override it.
  virtual void Draw() {}
  // Remembers where the view goes, then draws at once or through the loader's draw queue,
  // which skips a record already queued or drawn.
  void Draw(engine::Transform* parent, bool immediate);
  // The nearest ancestor (not this record) that is a resource window, or null.
  UIDataPtr resourceWindow() const;
  // A view is bound.
  bool isDrawn() const { return resourceElement.get() != nullptr; }
  // Initialises every child, so the whole subtree.
  virtual void Initialize();
  // True for kinds whose Initialize decides whether and when their subtree is initialised
  // (a guide that does not run in this mode leaves its cards alone): a walk from above
  // leaves their subtree to them.
  virtual bool InitializesOwnSubtree() const { return false; }
  virtual void AddChild(const UIData& child);
  virtual void DeleteChild(const UIData& child);
  // Counts the child-list changes made through AddChild and DeleteChild; the loader's id
  // index is rebuilt when it moved.
  static uint64_t& treeEdits();
  // Inserts at `index` when it names a child position, else appends.
  void AddChild(const UIData& child, int index);

  std::string iconURL() const;
  void iconURL(const std::string& url);
  using IconCallback = std::function<void(std::shared_ptr<ImageData>)>;
  // The record's icon: the sprite loaded from its icon URL, or none at once without a URL.
  // A sprite that does not load delivers nothing.
  virtual void GetIconImageData(IconCallback callback) const;
  bool hidden() const;
  void hidden(bool value);

  UIDataPtr parent() const;
  std::string parentId() const;
  // While one lives, every parent lookup and hidden state is remembered, a missing parent
  // included: for passes that read the tree often and change it not at all (the layout
  // pass). A record without a parent otherwise searches the whole list at every lookup.
  class ParentLookupScope {
   public:
    ParentLookupScope();
    ~ParentLookupScope();
    ParentLookupScope(const ParentLookupScope&) = delete;
    ParentLookupScope& operator=(const ParentLookupScope&) = delete;
  };
  std::vector<UIDataPtr> children() const;
  // Calls `visit` with each child record, in children() order. While a ParentLookupScope
  // lives the list is resolved once per record and not copied.
  template <class Visit>
  void ForEachChild(Visit&& visit) const {
    if (const std::vector<UIDataPtr>* known = childrenInScope()) {
      for (const auto& child : *known)
        visit(child);
      return;
    }
    for (const auto& child : children())
      visit(child);
  }
  // With `recursive`, each child's own descendants come before the direct children.
  std::vector<UIDataPtr> GetChildren(bool recursive) const;
  template <class T>
  std::vector<std::shared_ptr<T>> GetChildrenOfType(bool recursive) const {
    std::vector<std::shared_ptr<T>> result;
    for (const auto& child : GetChildren(recursive)) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) result.push_back(std::move(typed));
    }
    return result;
  }
  // The descendants that are scored, in GetChildren order. Cached on the first call; the
  // cache is cleared whenever a child is added or removed (and by ClearChildAssessables).
  const std::vector<std::shared_ptr<IAssessable>>& GetChildAssesables(bool recursive) const;
  void ClearChildAssessables() const { childAssessables.reset(); }
  // The nearest ancestor (not this record) that groups answers, cached once found.
  IUIDataGroup* uiDataGroup() const;
  UIDataPtr FindDescendentById(const std::string& searchId) const;
  int GetDescendantCountOfType(std::type_index kind) const;

  // Base bag only.
  bool HasPropertyData(const std::string& key) const;
  bool HasPropertyData(const std::string& key, std::type_index kind) const;
  bool HasPropertyData(std::type_index kind) const;
  bool HasOverridePropertyData(const std::string& key) const;
  bool HasOverridePropertyData(const std::string& key, std::type_index kind) const;
  bool HasOverridePropertyData(std::type_index kind) const;

  // Read rule: while editing the base (admin edit mode on, not saving to override) the
  // base bag; otherwise the override bag when it holds a match, else the base bag.
  PropertyDataPtr GetPropertyData(const std::string& key) const;
  PropertyDataPtr GetPropertyData(std::type_index kind) const;
  // The bag is chosen by key; the entry is returned only when it is a T (or derived).
  template <class T>
  std::shared_ptr<T> GetPropertyData(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(GetPropertyData(key));
  }
  template <class T>
  std::shared_ptr<T> GetPropertyData() const {
    return std::static_pointer_cast<T>(GetPropertyData(std::type_index(typeid(T))));
  }
  // Write rule: the override bag while saving to override, else the base bag.
  void SetPropertyData(PropertyDataPtr data);
  // A null names no kind: it is refused with a logged error and false, the stored entry kept.
  bool SetPropertyDataOfType(PropertyDataPtr data);
  // Delete rule: from the override bag while saving to override and it holds a match,
  // otherwise from the base bag.
  void DeletePropertyData(const std::string& key);
  void DeletePropertyDataOfType(std::type_index kind);
  void DeleteOverridePropertyDataOfType(std::type_index kind) { DeletePropertyDataOfType(kind); }
  void DeleteAllPropertyData() { propertyData.clear(); }
  void DeleteAllOverridePropertyData() { overridePropertyData.clear(); }
  // A plain record with this id whose base bag holds this record's override entries.
  UIDataPtr GetOverrideUIData() const;

  // Answer-dependent state: see OnAnswerDependentElementUpdated.
  bool isAnswerDependentElement() const;
  virtual void OnAnswerDependentElementUpdated(const std::string& answerId,
                                               const std::string& answer);

  std::shared_ptr<WebPlatform::ResourceData> parentResourceData;
  // The view drawn for this record, bound by the kind's Draw.
  engine::Ref<UIView> resourceElement;
  // The UI node under which the view is placed.
  engine::Ref<engine::Transform> contentParent;
  std::string id;
  std::vector<std::string> childrenIDs;
  PropertyBag propertyData;
  PropertyBag overridePropertyData;
  bool isAnswerDependentVisible = true;
  bool isAnswerDependentLocked = false;

 private:
  bool EditingBase() const;
  // The children resolved for the living ParentLookupScope, or null without one.
  const std::vector<UIDataPtr>* childrenInScope() const;
  PropertyBag& WriteBag();

  mutable std::weak_ptr<UIData> cachedParent;
  mutable std::weak_ptr<UIData> uiDataGroupInParent;
  mutable std::optional<std::vector<std::shared_ptr<IAssessable>>> childAssessables;
};

// The root record of the scene's UI.
class UIDataRoot : public UIData {
 public:
  UIDataRoot() = default;
  UIDataRoot(const UIDataRoot& data) = default;
  explicit UIDataRoot(const UIData& data) : UIData(data) {}
};

// Tree operations on records.
namespace UIDataExtensions {
UIDataPtr FindChildByID(const UIDataPtr& data, const std::string& id);
// Ids from just below `parent` down to `objectToFind` (the whole chain when `parent` is no
// ancestor), inserted at the front of `path`.
std::vector<std::string>& FindPathToObject(const UIData* parent, const UIDataPtr& objectToFind,
                                           std::vector<std::string>& path);
std::vector<std::string>& FindDefaultPath(const UIDataPtr& parent, std::vector<std::string>& path);
std::string FindLastChildOfDefaultPath(const UIDataPtr& parent);
// The nearest ancestor (not `data`) that is a T or derived.
template <class T>
std::shared_ptr<T> FindParentOfType(const UIData& data, size_t maxSteps = 100000) {
  for (UIDataPtr up = data.parent(); up && maxSteps-- > 0; up = up->parent()) {
    if (auto typed = std::dynamic_pointer_cast<T>(up)) return typed;
  }
  return nullptr;
}
}  // namespace UIDataExtensions

}  // namespace Quorvanta::UI::ResourceUI
