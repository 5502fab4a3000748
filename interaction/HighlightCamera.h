#pragma once

#include "core/SingletonComponent.h"

namespace Quorvanta::InteractionSystem {

// Draws the highlight outlines for the camera on its object; the flat camera rig adds
// one to its main camera. The drawing comes with the outline highlighter.
class HighlightCamera : public SingletonComponent<HighlightCamera> {
 public:
  QV_CLONEABLE(HighlightCamera)
};

}  // namespace Quorvanta::InteractionSystem
