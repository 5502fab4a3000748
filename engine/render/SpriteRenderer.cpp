/*
 * Takes bounds from the sprite; a flip negates the centre, since the pivot stays at 0.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

Bounds SpriteRenderer::localBounds() const {
  const Sprite* s = sprite_.get();
  if (s == nullptr) return Bounds();
  Bounds b = s->bounds();
  if (flipX) b.center.x = -b.center.x;
  if (flipY) b.center.y = -b.center.y;
  return b;
}

}  // namespace engine
