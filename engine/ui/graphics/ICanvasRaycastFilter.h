#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// A component that limits where the graphics on its object and below can be hit.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint,
                                      const Camera* eventCamera) const = 0;
};

}  // namespace engine
