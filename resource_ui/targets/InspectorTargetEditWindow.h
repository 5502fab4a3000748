#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/shell/IWindow.h"

namespace Quorvanta::ViewHandling {

class InspectionTarget;
class InspectorTargetEditCamera;

// The target camera's docked window: "Create", the arrow and reset buttons that turn the
// view, and a selection panel (name, "Update", "Preview", "Delete", "Close") that slides in
// for the selected target. Made from its template and registered with the window manager.
class InspectorTargetEditWindow : public engine::UIBehaviour, public UI::IWindow {
 public:
  QV_CLONEABLE(InspectorTargetEditWindow)

  static constexpr const char* kTemplate = "InspectorEdit/InspectorTargetEditWindow";
  static constexpr float kTweenSeconds = 1.0f;

  engine::Ref<engine::Button> createButton;
  engine::Ref<engine::RectTransform> selectionWindow;
  engine::Ref<UI::MaterialInputField> selectionText;
  engine::Ref<engine::Button> updateButton;
  engine::Ref<engine::Button> previewButton;
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> upButton;
  engine::Ref<engine::Button> downButton;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  engine::Ref<engine::Button> resetButton;
  int32_t panelTween = -1;
  engine::Vector2 selectionWindowInitialPosition;
  bool selectionIsShowing = false;
  engine::Ref<InspectionTarget> currentTarget;

  // Registers the template built in code.
  static void RegisterTemplate();
  // Finds the parts and binds the buttons to the camera.
  void Bind(InspectorTargetEditCamera* camera);
  // Shows the target in the selection panel (opening it when hidden); none closes it.
  void ShowSelection(InspectionTarget* target);
  void OpenSelection();
  void CloseSelection();

  // The docked-window interface: in the middle, always visible, never locked in VR.
  engine::RectTransform* rectTransform() const override;
  engine::CanvasGroup* canvasGroup() const override;
  UI::WindowAlignment windowAlignment() const override { return UI::WindowAlignment::MiddleCenter; }
  float minWidth() const override;
  float minHeight() const override;
  bool isVisible() const override { return true; }
  bool isVRLocked() const override { return false; }
  int32_t activeTween() const override { return activeTween_; }
  void activeTween(int32_t value) override { activeTween_ = value; }
  void SetDirty() override {}

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void SlidePanel(const engine::Vector2& to);
  engine::Ref<InspectorTargetEditCamera> camera_;
  int32_t activeTween_ = -1;
};

}  // namespace Quorvanta::ViewHandling
