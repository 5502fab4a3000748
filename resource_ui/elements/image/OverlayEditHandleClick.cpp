/*
 * Passes a pointer click on the edit handle to the overlay view it refers to, whose
 * OnEditorDropdownClicked ends the editing and turns keyboardControlled off.
 */
#include "resource_ui/elements/image/OverlayEditHandleClick.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(OverlayEditHandleClick) {
  engine::RegisterClass<OverlayEditHandleClick>("Quorvanta.UI.ResourceUI.OverlayEditHandleClick",
                                                kSystemModule, registry);
}

void OverlayEditHandleClick::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  // The reference is set by OverlayElementView::SetUpEditorDropdown; until then a click does
  // nothing.
  if (overlayElement) overlayElement->OnEditorDropdownClicked();
}

void OverlayEditHandleClick::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(overlayElement);
}

}  // namespace Quorvanta::UI::ResourceUI
