#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/graphics/ICanvasRaycastFilter.h"

namespace engine {

class Graphic;

// A rectangular clip of everything below it, needing no graphic of its own: hits
// below it count only inside its rectangle shrunk by `padding` (left, bottom, right,
// top).
class RectMask2D final : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  QV_CLONEABLE(RectMask2D)

  Vector4 padding;
  // The clip rectangle in its own local space.
  Rect clipRect() const;
  // True when `graphic` lies below this mask (so it is clipped by it).
  bool Clips(const Graphic* graphic) const;

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
