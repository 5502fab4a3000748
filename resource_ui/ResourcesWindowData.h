#pragma once

#include <memory>
#include <string>

#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

// The view of the resources window: docked on the right, always 400 wide at least.
class ResourcesWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(ResourcesWindowView)
  WindowAlignment windowAlignment() const override { return WindowAlignment::MiddleRight; }
  float minWidth() const override { return 400.0f; }
  using ResourceWindowView::minWidth;
  void OnAdminEditMode(bool adminEditMode) override;
};

// The window of reference material.
class ResourcesWindowData : public ResourceWindowData {
 public:
  ResourcesWindowData() = default;
  explicit ResourcesWindowData(const std::string& text) : ResourceWindowData(text) {}
  explicit ResourcesWindowData(const UIData& data) : ResourceWindowData(data) {}
  using UIData::Draw;

  // The default icon: the regular file-image glyph.
  static std::shared_ptr<ImageData> icon();
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
