#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"
#include "ui/shell/IWindow.h"
#include "ui/style/OptionData.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class VRLockButton;

// The view of the resource bar: a window docked at the bottom with the Home button at
// its left and the bar's buttons in rows to its right (flat), or in columns of two (VR).
class ResourceBarView : public UIView, public IWindow, public IUIViewGroup {
 public:
  QV_CLONEABLE(ResourceBarView)

  // The code-built template of the bar.
  static constexpr const char* kTemplate = "ResourceUI/ResourceBar";
  static constexpr const char* kHomePath = "Home";
  static constexpr const char* kVRLockPath = "VRLock";
  static constexpr const char* kMutePath = "Mute";
  // The width of the lock and of the mute switch at the bar's right end.
  static constexpr float kSideWidth = 70.0f;
  static constexpr float kHomeWidth = 100.0f;
  static constexpr float kRowHeight = 60.0f;
  static constexpr float kVRButtonHeight = 70.0f;
  static constexpr float kVRHeight = 140.0f;

  engine::Ref<engine::Button> homeButton;
  engine::Ref<VRLockButton> vrLockButton;
  // The narration mute switch's node; the bar only makes room for it while it is active.
  engine::Ref<engine::Transform> ttsMuteButton;
  // Button rows of the flat bar, set by the horizontal layout.
  int32_t rows = 1;

  // Registers the bar template once.
  static void RegisterTemplate();

  // Binds the Home button to the end-of-simulation question, registers the bar with the
  // window manager and shows it at once, and queues the bar's tour.
  void Draw(std::shared_ptr<UIData> record) override;
  // In VR, locks or unlocks the main UI in place; otherwise nothing.
  void VRWindowLock(bool locked);
  // Appends the bar's tour to `ids` and queues every id as a guided tour.
  void TriggerInteractionHelper(std::optional<std::vector<std::string>> ids = std::nullopt);

  // On the first switch into admin edit mode adds the button "Add Window", which shows the
  // list "Add New Window"; then shows or hides the editor parts.
  void OnAdminEditMode(bool adminEditMode) override;
  // The bar's edit menu: its title and "Add Child Element".
  OptionDataList EditorOptions();

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // IWindow
  engine::RectTransform* rectTransform() const override;
  engine::CanvasGroup* canvasGroup() const override { return UIView::canvasGroup(); }
  WindowAlignment windowAlignment() const override { return WindowAlignment::Bottom; }
  float minWidth() const override { return UIView::minWidth(); }
  void minWidth(float value) override { UIView::minWidth(value); }
  // 140 in VR, else one 60-high row per row of buttons.
  float minHeight() const override;
  using UIView::minHeight;
  bool isVisible() const override { return true; }
  bool isVRLocked() const override { return false; }
  int32_t activeTween() const override { return activeTween_; }
  void activeTween(int32_t value) override { activeTween_ = value; }
  void SetDirty() override { UIView::SetDirty(); }

  // IUIViewGroup
  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDestroy() override;

 private:
  // The mute switch exists and its object is active.
  bool MuteShown() const;

  int32_t activeTween_ = -1;
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
