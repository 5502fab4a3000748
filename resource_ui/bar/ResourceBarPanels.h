#pragma once

namespace engine {
class SceneObject;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarView;

// The panels inside the resource bar (the toolbox and the teleport menu): built into the
// bar's template, kept at its right edge, and counted in its width while they are shown.
namespace ResourceBarPanels {

// Adds the panels under the bar template's root.
void Build(engine::SceneObject& bar);
// Runs the panels' width steps; the width the bar reserves for them: their sum flat, the
// wider one in VR (they stack), 0 when none is shown.
float MinWidth(const ResourceBarView& bar);
// Places the shown panels at the bar's right edge, `rightInset` in from it (flat: the
// teleport menu rightmost, the toolbox left of it; VR: stacked); the width they take.
float Place(const ResourceBarView& bar, float rightInset);

}  // namespace ResourceBarPanels

}  // namespace Quorvanta::UI::ResourceUI
