/*
 * Holds a sprite reference with its tint and flips; bounds are worked out on each call, so they
 * follow a change of sprite or flip at once.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite, tinted by a colour.
class SpriteRenderer final : public Renderer {
 public:
  QV_CLONEABLE(SpriteRenderer)

  Sprite* sprite() const { return sprite_.get(); }
  void sprite(Sprite* value) { sprite_ = Ref<Sprite>(value); }
  Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  bool flipX = false;
  bool flipY = false;

  Bounds localBounds() const override;

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
