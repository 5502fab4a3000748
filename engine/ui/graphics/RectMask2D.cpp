/*
 * Clips by a padded rectangle: the hit test maps the screen point into local space and checks it
 * against clipRect.
 */
#include "engine/ui/graphics/RectMask2D.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

Rect RectMask2D::clipRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  const Rect r = rt->rect();
  // Padding moves the edges inwards: a rectangle from 0 to 100 in x with padding.x 10 and
  // padding.z 20 clips to 10 to 80.
  return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                          r.yMax() - padding.w);
}

bool RectMask2D::Clips(const Graphic* graphic) const {
  return graphic && isActiveAndEnabled() && graphic->transform()->IsChildOf(transform());
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint,
                                        const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  Vector2 local;
  // A point that cannot be mapped onto the rectangle's plane counts as outside.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint,
                                                                eventCamera, local)) {
    return false;
  }
  return clipRect().Contains(local);
}

}  // namespace engine
