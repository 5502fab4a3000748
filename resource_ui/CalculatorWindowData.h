#pragma once

#include <memory>
#include <string>

#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

// The view of the calculator window: docked in the middle.
class CalculatorWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(CalculatorWindowView)
  WindowAlignment windowAlignment() const override { return WindowAlignment::MiddleCenter; }
  void OnAdminEditMode(bool adminEditMode) override;
};

// The window that holds numeric fields and calculated answers.
class CalculatorWindowData : public ResourceWindowData {
 public:
  CalculatorWindowData() = default;
  explicit CalculatorWindowData(const std::string& text) : ResourceWindowData(text) {}
  explicit CalculatorWindowData(const UIData& data) : ResourceWindowData(data) {}
  using UIData::Draw;

  // The default icon: the solid calculator glyph.
  static std::shared_ptr<ImageData> icon();
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
