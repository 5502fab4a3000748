#pragma once

#include <memory>

#include "resource_ui/bar/ResourceBarButtonView.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceBarActionObjectButtonData;

// The view of an action-object button. Without an active state it is a push button that
// fires its event once a press and springs back off; with one it stays on while its
// action object is in that state.
class ResourceBarActionObjectButtonView : public ResourceBarButtonView {
 public:
  QV_CLONEABLE(ResourceBarActionObjectButtonView)

  ResourceBarActionObjectButtonData* actionData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  // Runs as the switch's change handler: fires the event, then keeps the switch on only
  // when the action object is in the active state. Windows are not shown.
  void Toggle(bool isOn) override;
  using ResourceBarButtonView::Toggle;
};

}  // namespace Quorvanta::UI::ResourceUI
