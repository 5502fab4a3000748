#pragma once

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/graphics/ICanvasRaycastFilter.h"

namespace engine {

class Graphic;

// Hides whatever below it lies outside its object's graphic, and limits hits below it
// to that graphic's rectangle. With `showMaskGraphic` off the graphic itself is not
// drawn (it still counts for hits).
class Mask final : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  QV_CLONEABLE(Mask)

  bool showMaskGraphic = true;
  Graphic* graphic() const;
  // Enabled, on an active object, with a graphic.
  bool MaskEnabled() const;

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
