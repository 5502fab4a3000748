#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "resource_ui/elements/ElementGroupView.h"

namespace Quorvanta::UI::ResourceUI {

class CategoryView;

// One page of a category dropdown: a resource element group that only its dropdown shows
// or hides. Hidden pages keep their elements and answers.
class CategoryPageView : public ResourceElementGroupView {
 public:
  QV_CLONEABLE(CategoryPageView)

  // "Add Category Page": a new page under the parent view, drawn into the container that
  // holds the parent's object; then `afterAdding` runs.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Delegate<> afterAdding);

  // The element frame, then registers with the dropdown, which hides it.
  void Draw(std::shared_ptr<UIData> record) override;
  // Shows or hides the page; showing draws children not drawn yet, asks for a new layout
  // and puts the objects of the page's goals into their expected states.
  virtual void SetActive(bool active);
  // The outline, edit handle, content inset and add button follow the mode; the page's
  // own visibility stays as the dropdown set it.
  void OnAdminEditMode(bool on) override;
  void SetHidden() override;
  OptionDataList EditorOptions() override;

  // The dropdown the page is registered with, or null.
  CategoryView* categoryView() const;

 protected:
  void OnDestroy() override;

 private:
  // The dropdown the page registered with at its draw: a deleted page is already out of
  // its parent's children when its view goes, so the parent lookup no longer finds it.
  engine::Ref<CategoryView> registeredWith_;
};

}  // namespace Quorvanta::UI::ResourceUI
