#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// Shared operations on canvas rectangles.
namespace Quorvanta::UI::RectTransformExtension {

// The rectangle's size; when 0 x 0, the preferred size of a layout element on it, then of
// a layout group on it, then the layout system's preferred size.
engine::Vector2 GetProperSize(const engine::RectTransform* rect);
// The world-space centre (mean of the bottom-left and top-right corners).
engine::Vector3 GetPositionRegardlessOfPivot(const engine::RectTransform* rect);
engine::Vector3 GetLocalPositionRegardlessOfPivot(const engine::RectTransform* rect);
// The first root canvas from the rectangle upwards, or null.
engine::Canvas* GetRootCanvas(const engine::RectTransform* rect);
// The nearest canvas from the parent upwards, or null.
engine::Canvas* GetParentCanvas(const engine::RectTransform* rect);
void SetAnchorX(engine::RectTransform* rect, float min, float max);
void SetAnchorY(engine::RectTransform* rect, float min, float max);
void SetOffsetMinX(engine::RectTransform* rect, float value);
void SetOffsetMinY(engine::RectTransform* rect, float value);
void SetOffsetMaxX(engine::RectTransform* rect, float value);
void SetOffsetMaxY(engine::RectTransform* rect, float value);
// Anchors, pivot and offsets; the defaults make the rectangle fill its parent.
void FillParent(engine::RectTransform* rect, float anchorMinX = 0, float anchorMinY = 0,
                float anchorMaxX = 1, float anchorMaxY = 1, float pivotX = 0.5f,
                float pivotY = 0.5f, float offsetMinX = 0, float offsetMinY = 0,
                float offsetMaxX = 0, float offsetMaxY = 0);

}  // namespace Quorvanta::UI::RectTransformExtension
