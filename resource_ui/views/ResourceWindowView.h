#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "interaction/AnswerAttempt.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"
#include "ui/shell/IWindow.h"

namespace engine {
class BoxCollider;
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvanta::UI {
class FontIcon;
class ImageData;
}  // namespace Quorvanta::UI

namespace Quorvanta::UI::ResourceUI {

class ResourceBarButtonView;
class VRLockButton;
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
  engine::Ref<FontIcon> icon;
  engine::Ref<engine::Button> closeButton;
  // The lock of the header, shown in VR only.
  engine::Ref<VRLockButton> vrLockButton;
  // The window's own canvas, made when it is first locked in VR.
  engine::Ref<engine::Canvas> canvas;
  // The pointer target of the window in VR, enabled while it is locked.
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::CanvasGroup> footerCanvasGroup;
  engine::Ref<engine::Text> correctCount;
  engine::Ref<engine::Text> incorrectCount;
  engine::Ref<engine::Text> unansweredCount;
  // The bar button whose record is the window record's parent, when there is one.
  engine::Ref<ResourceBarButtonView> resourceBarButtonView;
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
  // Asks the record for its icon and shows what arrives.
  void SetIcon() override;
  // A glyph shows in the header; none or any other kind of image hides the header icon.
  void SetIcon(std::shared_ptr<ImageData> image);
  // Opens (drawing the children, refreshing the footer, covering the content while it
  // draws) or closes the window.
  virtual void ToggleWindow(bool isOn);
  // Any transition unlocks a VR-locked window first.
  void WindowTransition(bool visible, bool snap);
  // In VR, locks the window in place in the world (its own world-space canvas, out of the
  // docking area) or docks it again; outside VR nothing.
  void VRWindowLock(bool locked);
  // Covers the content while records of this window wait in the draw queue.
  void LoadingScreen();
  void ShowAssessmentFooter(bool show);
  // Shows the counts of correct, incorrect and unanswered attempts; hidden without
  // attempts (null or empty) and in assessment mode. Only submitted attempts count as
  // correct or incorrect; an attempt without a status is unanswered.
  virtual void UpdateAssessmentFooter(
      const std::vector<InteractionSystem::AnswerAttempt>* attempts);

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
  bool isVRLocked() const override { return isVRLocked_; }
  int32_t activeTween() const override { return activeTween_; }
  void activeTween(int32_t value) override { activeTween_ = value; }
  void SetDirty() override { UIView::SetDirty(); }

  // IUIViewGroup
  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }

  void RemapRefs(const engine::RefRemap& remap) override;
  // In VR the pointer target follows the window's size.
  void OnRectTransformDimensionsChange() override;
  // In VR the pointer target is on exactly while locked, and a locked window turns
  // towards the viewer.
  void LateUpdate() override;

 protected:
  void OnDestroy() override;

 private:
  // Shows or hides a fader with its clicks.
  static void Show(engine::CanvasGroup* group, bool shown);

  bool isVisible_ = false;
  bool isVRLocked_ = false;
  int32_t activeTween_ = -1;
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
