#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points and rectangles. Screen points are pixels from the bottom-left corner. A
// null camera stands for a screen-overlay canvas, whose world space is the screen's
// pixel space.
namespace RectTransformUtility {

// The ray through a screen point: the camera's, or straight into the screen (+z) for
// no camera.
Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
// Where the screen point's ray meets the rectangle's plane; false when it misses it.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector3& worldPoint);
// The same point in the rectangle's local space (around its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector2& localPoint);
// True when the screen point lies inside the rectangle (lower edges inclusive, upper
// edges exclusive).
bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                  const Camera* camera = nullptr);
// The screen point of a world point: the camera's, or x and y for no camera.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);

}  // namespace RectTransformUtility

}  // namespace engine
