#pragma once

#include <functional>

namespace Quorvanta::UI::ResourceUI {

class UIView;

// A view that lays out a group of child views and is laid out again when one of them
// changes (windows, the bar, multi-page containers).
class IUIViewGroup {
 public:
  virtual ~IUIViewGroup() = default;
  virtual UIView* resourceElement() = 0;
  // Raised by the group with true when it is shown and false when it is hidden.
  virtual std::function<void(bool)>& onUIViewGroupVisibilityChanged() = 0;
  virtual void SetDirty() = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
