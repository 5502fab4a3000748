#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture shown as a picture. The pivot is given normalised (0..1 over
// the rectangle) and read back in pixels, from the rectangle's bottom-left corner.
class Sprite final : public Object {
 public:
  Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit);

  // Null (logged) when the rectangle lies outside the texture or pixelsPerUnit <= 0.
  static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                        float pixelsPerUnit = 100.0f);

  Texture2D* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const;
  const Vector2& normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // In local units: size = rect / pixelsPerUnit, centred so that the pivot is at 0.
  Bounds bounds() const;

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
