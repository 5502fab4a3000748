/*
 * Limits hits to the rectangle of the mask's own object. The hit test does not look at the
 * graphic, so it works without one; only MaskEnabled requires it.
 */
#include "engine/ui/graphics/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

Graphic* Mask::graphic() const {
  return GetComponent<Graphic>();
}

bool Mask::MaskEnabled() const {
  return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  // A disabled mask must not restrict anything, so it accepts the point.
  if (!isActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint,
                                                            eventCamera);
}

}  // namespace engine
