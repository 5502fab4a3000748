#pragma once

#include <memory>
#include <string>

#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

// The window that holds wiring diagrams: docked at the middle right, at least 500 wide.
class DiagramWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(DiagramWindowView)
  static constexpr float kMinWidth = 500.0f;
  WindowAlignment windowAlignment() const override { return WindowAlignment::MiddleRight; }
  void OnAdminEditMode(bool adminEditMode) override;
  void CalculateLayoutInputHorizontal() override;
};

class DiagramWindowData : public ResourceWindowData {
 public:
  DiagramWindowData() = default;
  explicit DiagramWindowData(const std::string& text) : ResourceWindowData(text) {}
  using UIData::Draw;

  // The default icon: the solid project-diagram glyph.
  static std::shared_ptr<ImageData> icon();
  void GetIconImageData(IconCallback callback) const override;
  // "backgroundUrl", empty when absent.
  std::string backgroundUrl() const;
  void backgroundUrl(const std::string& url);
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
