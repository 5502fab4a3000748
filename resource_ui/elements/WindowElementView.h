#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"
#include "resource_ui/views/UIView.h"
#include "ui/style/OptionData.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class AddOnButtonsContainer;
class EditorCardSelectable;
class Note;
class WindowElementData;

// The view base of every window element: the shared frame (background and shadow, lock
// overlay and message, the add-on strip, the more-info note, the edit outline and card
// selectable, the edit-mode content inset) and the element's share of the layout pass.
// Kinds create their object from a template that has the frame's children, call Draw
// first, then add their own content.
class WindowElementView : public UIView, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(WindowElementView)

  static constexpr const char* kContentRoute = "WindowElement/Content";
  static constexpr const char* kShadowRoute = "WindowElement/Shadow";
  static constexpr const char* kBackgroundRoute = "WindowElement/Background";
  static constexpr const char* kLockOverlayRoute = "WindowElement/LockOverlay";
  static constexpr const char* kLockMessageRoute = "Message";
  static constexpr const char* kAddOnsRoute = "AddOns";
  static constexpr const char* kEditorOutlineRoute = "WindowElement/EditorOutline";
  static constexpr const char* kEditorSelectableRoute = "WindowElement/EditorSelectable";
  static constexpr const char* kNoteTemplate = "ResourceUI/WindowElements/Note";
  // The least height of an element's top row.
  static constexpr float kMinHeight = 30.0f;
  // Room left of the content in edit mode for the edit strip.
  static constexpr float kEditInset = 30.0f;

  engine::Ref<engine::RectTransform> contentLayoutGroup;
  engine::Ref<engine::CanvasGroup> shadow;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::CanvasGroup> lockOverlay;
  engine::Ref<engine::Text> lockMessage;
  engine::Ref<AddOnButtonsContainer> addOnButtonsContainer;
  engine::Ref<Note> moreInfoText;
  engine::Ref<engine::Image> editorOutline;
  engine::Ref<EditorCardSelectable> editorSelectable;

  float topContentHeight() const { return topContentHeight_; }
  void topContentHeight(float value) { topContentHeight_ = value; }

  // The bound record when it is an element record, else null.
  WindowElementData* elementData() const;

  // Binds the record and builds the frame: parts found by route, background, outline,
  // selectable and lock overlay hidden, every add-on handed to the strip, then the
  // answer-dependent state applied.
  void Draw(std::shared_ptr<UIData> record) override;
  void ShowBackground(bool show);
  // The property list becomes clones of the source's, then label, hidden state and every
  // add-on are refreshed.
  virtual void PasteTo(const UIData& source);
  // Not interactable while the record waits for an answer; the overlay names the question.
  void SetLocked() override;
  void OnAdminEditMode(bool on) override;
  // The entries of the per-element edit menu, in order. Kinds add or replace entries.
  virtual OptionDataList EditorOptions();
  // "Set Procedure Guide": a guide, then one of its end cards; kinds may choose otherwise.
  virtual void SetProcedureGuideEditorAdminEditor();

  // Each hands the record's add-on to the strip, then renames the view.
  virtual void SetInspectionTarget();
  virtual void SetTool();
  virtual void SetMoreInfo();
  // Shows, hides or (no value) toggles the more-info note, made on first use.
  virtual void ShowMoreInfo(std::optional<bool> show = std::nullopt);
  virtual void SetExternalLink();
  virtual void SetInteractionHelper();
  virtual void SetResourceWindowToggle();
  virtual void SetProcedureGuide();
  // A guide started from this element has finished; nothing here.
  virtual void OnPGCompleted(float score, const std::string& answerId);
  // Clicks on the element itself; cards react to them.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  // The lock overlay's text for the record the answer-dependent property names.
  std::string LockMessage() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // The strip's width, which labels leave free; 0 without a strip.
  float StripWidth() const;

 private:
  float topContentHeight_ = kMinHeight;
};

}  // namespace Quorvanta::UI::ResourceUI
