#pragma once

namespace engine {
class RectTransform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class PlacementEdit;

// What the container views' layouts share: the span across the parent's top edge their rows
// are placed from.
namespace ContainerLayout {

// Anchored to the parent's top edge across its whole width, pivoted at the top middle; the
// vertical offsets stay. Null is ignored.
void SpanTop(engine::RectTransform* rect);
// The same span within an edit that places the rectangle further.
void SpanTop(PlacementEdit& edit);

}  // namespace ContainerLayout
}  // namespace Quorvanta::UI::ResourceUI
