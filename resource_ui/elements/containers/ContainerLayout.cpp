/*
 * Stretches a rectangle along its parent's top edge, leaving its vertical placement to the caller.
 */
#include "resource_ui/elements/containers/ContainerLayout.h"

#include "resource_ui/elements/PlacementEdit.h"

namespace Quorvanta::UI::ResourceUI::ContainerLayout {

using engine::Vector2;

void SpanTop(engine::RectTransform* rect) {
  if (rect == nullptr) return;
  PlacementEdit edit(rect);
  SpanTop(edit);
}

void SpanTop(PlacementEdit& edit) {
  edit.anchorMin(Vector2(0.0f, 1.0f));
  edit.anchorMax(Vector2(1.0f, 1.0f));
  edit.pivot(Vector2(0.5f, 1.0f));
  // Zero x offsets make the width match the parent's; y is read back so that it stays.
  edit.offsetMin(Vector2(0.0f, edit.offsetMin().y));
  edit.offsetMax(Vector2(0.0f, edit.offsetMax().y));
}

}  // namespace Quorvanta::UI::ResourceUI::ContainerLayout
