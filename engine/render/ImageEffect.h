#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A behaviour on a camera's object that works on the camera's picture after it has been
// drawn: the camera runs its enabled effects in component order, each from a source
// texture into a destination (null: the camera's own target or the screen). What an
// effect draws it records through Graphics, for the renderer.
class ImageEffect : public Behaviour {
 public:
  // Whether the camera runs it after drawing (an effect run only by hand says false).
  virtual bool runsAfterRender() const { return true; }
  // Copies source into destination unless overridden.
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination);
};

}  // namespace engine
