#pragma once

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

// Copying a canvas's placement and settings.
namespace Quorvanta::UI::CanvasExtension {

// Gets or adds a canvas (and a ray caster, and a scaler when the source has one) on the
// target and copies the rectangle's placement, the scaler settings and the render mode.
engine::Canvas* Copy(engine::Canvas* canvas, engine::SceneObject* target);
// The same onto an existing canvas, with the scale factor, target display, world camera
// and plane distance too.
void CopySettingsToOtherCanvas(engine::Canvas* canvas, engine::Canvas* other);

}  // namespace Quorvanta::UI::CanvasExtension
