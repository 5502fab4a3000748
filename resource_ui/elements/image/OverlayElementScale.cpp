/*
 * Turns pointer movement on the handle into one-square size steps for the overlay view. Each axis
 * has its own running sum, cleared when a drag begins and after a step. The scaling flag is up
 * during the drag, and OverlayElementView::SnapTo ignores positions while it is.
 */
#include "resource_ui/elements/image/OverlayElementScale.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/events/EventData.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(OverlayElementScale) {
  engine::RegisterClass<OverlayElementScale>("Quorvanta.UI.ResourceUI.OverlayElementScale",
                                             kSystemModule, registry);
}

void OverlayElementScale::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  xScale = 0.0f;
  yScale = 0.0f;
  scaling = true;
}

void OverlayElementScale::OnDrag(engine::PointerEventData& eventData) {
  xScale += eventData.delta.x;
  yScale += eventData.delta.y;
  // One square per step; the distance beyond the step is dropped.
  if (xScale > kStepPixels || xScale < -kStepPixels) {
    // Moves of 6 and then 7 pixels sum to 13 and give one step; exactly 10 gives none, and a
    // single move of 35 gives one.
    const int step = xScale > 0.0f ? 1 : -1;
    xScale = 0.0f;
    if (overlayElement) overlayElement->Scale(step, 0);
  }
  if (yScale > kStepPixels || yScale < -kStepPixels) {
    const int step = yScale > 0.0f ? 1 : -1;
    yScale = 0.0f;
    if (overlayElement) overlayElement->Scale(0, step);
  }
}

void OverlayElementScale::OnEndDrag(engine::PointerEventData& /*eventData*/) {
  scaling = false;
}

void OverlayElementScale::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(overlayElement);
}

}  // namespace Quorvanta::UI::ResourceUI
