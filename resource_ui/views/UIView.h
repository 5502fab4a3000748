#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/controls/QuorvantaButton.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class EditorWindowElementDropdown;
class IUIViewGroup;
class UIData;

// The view of one drawn record of the authored UI: the base of every view kind. It binds
// to its record and the loader's registry of drawn views, applies the record's hidden
// state, and takes part in the loader's once-a-frame layout pass while marked dirty.
class UIView : public engine::UIBehaviour, public engine::IPointerEnterHandler {
 public:
  QV_CLONEABLE(UIView)

  // While an edit handle drags a sibling of this view, the pointer entering this view moves
  // the dragged element to its place.
  void OnPointerEnter(engine::PointerEventData& eventData) override;

  // The record this view shows; set by Draw.
  std::shared_ptr<UIData> data;
  // Where the views of child records are placed.
  engine::Ref<engine::Transform> contentParent;
  // The child of the view's object that holds its edit handle.
  static constexpr const char* editorDropdownRoute = "ResourceUIEditorDropdown";
  // The edit handle, bound by SetUpEditorDropdown; active exactly in admin edit mode.
  engine::Ref<EditorWindowElementDropdown> editorDropdown;
  // The add-child button made by SetUpAddChildElementButton; shown exactly in edit mode.
  static constexpr const char* kAddChildButtonTemplate =
      "ResourceUI/WindowElements/EditorWindowElementAddButton";
  engine::Ref<QuorvantaButton> addChildElementButton;

  virtual engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  void canvasGroup(engine::CanvasGroup* group) { canvasGroup_ = group; }
  virtual float minWidth() const { return minWidth_; }
  virtual void minWidth(float value) { minWidth_ = value; }
  virtual float minHeight() const { return minHeight_; }
  virtual void minHeight(float value) { minHeight_ = value; }

  // Binds the record, takes (or adds) the group fader, registers with the loader and
  // applies the hidden state. Kinds call it first, then set up their own parts.
  virtual void Draw(std::shared_ptr<UIData> record);
  // Fader alpha 0.5 for a record hidden itself; the object is active unless the record
  // (or an ancestor) is hidden, or in admin edit mode; then marks dirty.
  virtual void SetHidden();
  // Names the object "<label> (<record kind's full name>)" and marks the enclosing groups
  // and the view dirty.
  virtual void SetLabel();
  virtual void SetIcon() {}
  // The fader takes clicks unless the record is locked by an answer.
  virtual void SetLocked();
  // Deletes the record's subtree with its views and leaves the loader.
  virtual void Delete();
  // Overwrites the record's base properties with clones of another record's, then shows
  // the label and hidden state again; kinds extend it to refresh their content.
  virtual void PasteTo(const UIData& record);
  // In edit mode the view shows even when its record is hidden itself, and its edit
  // handle shows exactly in edit mode.
  virtual void OnAdminEditMode(bool adminEditMode);
  // Binds the handle at editorDropdownRoute (made there when the template has none), docks
  // it as a strip 20 wide along the view's left edge and shows it for the current mode.
  // Kinds may dock it differently after the base.
  virtual void SetUpEditorDropdown();
  // Makes the add-child button under `parent` (else contentParent, else the view's own
  // node) from its template, last among its siblings, with the text and click action.
  virtual void SetUpAddChildElementButton(engine::Delegate<> onClick, const std::string& buttonText,
                                          engine::Transform* parent = nullptr);

  // The child views whose records are not hidden; every child view in edit mode.
  std::vector<UIView*> activeChildren() const;
  IUIViewGroup* uiViewGroup() const;
  // Marks every enclosing view group dirty, innermost first.
  void SetUIViewGroupDirty();
  // Marks the view and its active descendants dirty.
  void SetActiveChildrenDirtyRecursively();

  // The view of the record's parent record, or null.
  UIView* parent() const;
  // The views of the child records, in child order; records without a view are skipped.
  std::vector<UIView*> children() const;
  // The number of ancestor views; a loop of records stops at a view already counted.
  int layoutPriority() const;

  // The four layout steps of the pass: sizes deepest first, placing shallowest first.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void SetLayoutHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual void SetLayoutVertical() {}
  // Queues the view for the next layout pass when it has a record that is not hidden and
  // its object is active in the scene.
  virtual void SetDirty();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // A destroyed view leaves the registry and the rebuild list.
  void OnDestroy() override;

 private:
  void StopListeningToEditMode();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Delegate<bool> editModeListener_;
  float minWidth_ = 0.0f;
  float minHeight_ = 0.0f;
};

}  // namespace Quorvanta::UI::ResourceUI
