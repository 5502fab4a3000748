#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"
#include "ui/shell/IWindow.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ResourceWindowData;

// The view of a resource window: a docked window with a header (icon, title, close
// button), scrolling content, an answer footer and a loading screen that covers the
// content while the window's records are still queued for drawing.
class ResourceWindowView : public UIView, public IWindow, public IUIViewGroup {
 public:
  QV_CLONEABLE(ResourceWindowView)

  // The code-built template of a window.
  static constexpr const char* kTemplate = "ResourceUI/Window";
  static constexpr float kVerticalSpacing = 2.0f;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> icon;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::CanvasGroup> footerCanvasGroup;
  engine::Ref<engine::CanvasGroup> loadingScreen;
  engine::Ref<engine::Image> loadingScreenProgress;
  // The largest number of the window's records seen queued during this loading screen.
  int32_t childrenDrawingTotal = -1;
  float verticalSpacing = kVerticalSpacing;

  // Registers the window template once.
  static void RegisterTemplate();

  ResourceWindowData* windowData() const;

  // Starts closed: finds its parts, hides the loading screen and the footer, names
  // itself and registers with the window manager.
  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  // The handle strip of a window is wider and set 5 in from the left edge.
  void SetUpEditorDropdown() override;
  // Opens (drawing the children, refreshing the footer, covering the content while it
  // draws) or closes the window.
  virtual void ToggleWindow(bool isOn);
  void WindowTransition(bool visible, bool snap);
  // Covers the content while records of this window wait in the draw queue.
  void LoadingScreen();
  void ShowAssessmentFooter(bool show);

  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  // IWindow
  engine::RectTransform* rectTransform() const override;
  engine::CanvasGroup* canvasGroup() const override { return UIView::canvasGroup(); }
  WindowAlignment windowAlignment() const override { return WindowAlignment::MiddleCenter; }
  float minWidth() const override { return UIView::minWidth(); }
  void minWidth(float value) override { UIView::minWidth(value); }
  float minHeight() const override { return UIView::minHeight(); }
  void minHeight(float value) override { UIView::minHeight(value); }
  bool isVisible() const override { return isVisible_; }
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
  // Shows or hides a fader with its clicks.
  static void Show(engine::CanvasGroup* group, bool shown);

  bool isVisible_ = false;
  int32_t activeTween_ = -1;
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
