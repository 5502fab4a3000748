#pragma once

#include <cstddef>

#include "engine/render/RenderTexture.h"

namespace engine {

// Work textures that live for a short while (one frame of an image effect): a released
// texture is handed out again to the next request of the same size, depth and format
// instead of a new one being made. The pool belongs to the world.
class RenderTexturePool {
 public:
  RenderTexturePool() = delete;

  // A created texture of that size, depth and format (sizes below 1 are raised to 1).
  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // Gives the texture back; one the pool did not hand out, or gave back already, is
  // ignored.
  static void ReleaseTemporary(RenderTexture* texture);

  // Textures handed out and not given back.
  static size_t activeCount();
  // Textures made by the pool since the world began (handed out or free).
  static size_t createdCount();
};

}  // namespace engine
