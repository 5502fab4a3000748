/*
 * Cuts a checked rectangle out of a texture and derives its pivot in pixels and its bounds in
 * local units. Create does the checking; the constructor stores what it is given.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"

namespace engine {

Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : Object(texture != nullptr ? texture->name() : std::string()),
      texture_(texture),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                       float pixelsPerUnit) {
  if (texture == nullptr || !texture->alive()) {
    Log::Error("Sprite.Create: no texture");
    return nullptr;
  }
  // Touching the edge is allowed: in a texture 64 wide, x 32 with width 32 fits, x 33 does not.
  const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                      rect.x + rect.width <= static_cast<float>(texture->width()) &&
                      rect.y + rect.height <= static_cast<float>(texture->height());
  // bounds() divides by pixelsPerUnit, so it must be above 0.
  if (!inside || pixelsPerUnit <= 0.0f) {
    Log::Error("Sprite.Create: the rectangle lies outside the texture");
    return nullptr;
  }
  return NewObject<Sprite>(texture, rect, pivot, pixelsPerUnit);
}

Vector2 Sprite::pivot() const {
  return {pivot_.x * rect_.width, pivot_.y * rect_.height};
}

// A 200 x 100 rectangle at 100 pixels per unit measures 2 x 1; with pivot (0, 0) its centre is (1,
// 0.5).
Bounds Sprite::bounds() const {
  const Vector3 size(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0.0f);
  const Vector3 center((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
  return Bounds(center, size);
}

}  // namespace engine
