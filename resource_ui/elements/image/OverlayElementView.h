#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventHandlers.h"
#include "resource_ui/elements/image/IOverlayElement.h"
#include "resource_ui/views/UIView.h"
#include "ui/style/OptionData.h"

namespace engine {
class Selectable;
}

namespace Quorvanta::UI::ResourceUI {

class OverlayContainer;
class OverlayElementData;
class OverlayElementScale;

// The view base of every overlay: placed over its grid squares, drawn in its kind's layer,
// and in admin edit mode selected by a press, moved by pointer drag or arrow keys, resized
// by its "Scale" handle or Shift+arrows, and released by Return.
class OverlayElementView : public UIView,
                           public IOverlayElement,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler {
 public:
  QV_CLONEABLE(OverlayElementView)

  static constexpr const char* kTemplate = "ResourceUI/WindowElements/OverlayElement";
  static constexpr const char* kScaleRoute = "Scale";
  static constexpr const char* kDefaultLayer = "Default";
  // Width of the edit handle docked outside the overlay's left edge.
  static constexpr float kEditHandleWidth = 20.0f;

  engine::Ref<engine::Selectable> draggingSelectable;
  engine::Ref<engine::Selectable> scalingSelectable;
  engine::Ref<OverlayElementScale> overlayElementScale;
  // Moved or resized by keys or pointer since last selected; locks the handle.
  bool keyboardControlled = false;

  OverlayElementData* overlayData() const;
  // The container found when drawn (null when drawn outside an image element or once its
  // owner is gone).
  OverlayContainer* overlayContainer() const;

  void OnEnable() override;
  void OnDisable() override;
  void Draw(std::shared_ptr<UIData> record) override;
  void OnAdminEditMode(bool adminEditMode) override;
  void SetUpEditorDropdown() override;
  // Header entry, "Duplicate", "Delete"; kinds build their own menus.
  virtual OptionDataList EditorOptions();

  // IOverlayElement.
  bool interactable() const override;
  void interactable(bool value) override;
  engine::Vector2 overlayPosition() const override;
  engine::Vector2 overlaySize() const override;
  float overlayRotation() const override;
  void SetOverlayPosition() override;
  void Edit(bool editing) override;
  // Only while this is the container's edited overlay, neither key-moved nor resized by
  // its handle.
  void SnapTo(engine::Vector2 position) override;

  // Each stores the value, then re-places the overlay; sizes at least 1 per side.
  void overlayPosition(engine::Vector2 value);
  void overlaySize(engine::Vector2 value);
  void overlayRotation(float value);

  // A press toggles the editing of this overlay (admin edit mode only).
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // Moves the overlay's corner to the pointer on the grid (admin edit mode only).
  void OnDrag(engine::PointerEventData& eventData) override;
  // Keyboard editing of the container's edited overlay.
  void Update() override;

  // The layer the overlay is drawn in.
  virtual std::string layer() const { return kDefaultLayer; }
  // Colours the kind's content; nothing here.
  virtual void SetColor(const engine::Color& color);
  // Moves the view under its layer of the container.
  void SetLayer();
  // A click on the edit handle: ends the editing of this overlay when it is being edited.
  void OnEditorDropdownClicked();
  // Grows or shrinks by whole squares; nothing while keyboardControlled.
  void Scale(int dx, int dy);
  // "Set color": a prompt for a colour name or hex code stored through hexColor.
  std::shared_ptr<OptionData> SetColorEditorOptionData();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDestroy() override;
  // The container's edited overlay is this one.
  bool isDragging() const;

 private:
  void FindContainer();
  void Leave();

  engine::Ref<UIView> containerOwner_;
  OverlayContainer* container_ = nullptr;
};

}  // namespace Quorvanta::UI::ResourceUI
