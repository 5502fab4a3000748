#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/IUIViewGroup.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// Shows a horizontal group: the active children share the width in equal columns with a
// small gap between neighbours, as high as the highest.
class HorizontalGroupView : public WindowElementView, public IUIViewGroup {
 public:
  QV_CLONEABLE(HorizontalGroupView)

  static constexpr const char* kHorizontalContent = "Horizontal Content";
  // How many groups inside groups place their children in one call.
  static constexpr size_t kMaxNesting = 64;

  engine::Ref<engine::RectTransform> horizontalContent;
  float horizontalSpacing = 2.0f;

  // "Horizontal Group": adds a new horizontal group under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  // The frame, then the container of the columns.
  void Draw(std::shared_ptr<UIData> record) override;
  // On the first switch into edit mode, makes the "+" button that adds into the columns.
  void OnAdminEditMode(bool on) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }
  void SetDirty() override { WindowElementView::SetDirty(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  std::function<void(bool)> visibility_;
};

// Shows a resource element group: the active children stacked with a small gap, the
// outline shown while authoring.
class ResourceElementGroupView : public WindowElementView, public IUIViewGroup {
 public:
  QV_CLONEABLE(ResourceElementGroupView)

  // Room for the add button in edit mode.
  static constexpr float kEditRoom = 32.0f;

  float verticalSpacing = 2.0f;

  // "Resource Element Group": adds a new group under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  void OnAdminEditMode(bool on) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }
  void SetDirty() override { WindowElementView::SetDirty(); }

 private:
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
