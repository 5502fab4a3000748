/*
 * Holds an image's sprites and fill settings and works out its size in canvas units. The override
 * sprite, when set, takes the place of the base sprite in all size calculations, and both the
 * preferred size and SetNativeSize divide sprite pixels by pixelsPerUnit.
 */
#include "engine/ui/graphics/Image.h"

#include "engine/core/RefRemap.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

Image::Image(const Image& other)
    : Graphic(other),
      ILayoutElement(other),
      type(other.type),
      preserveAspect(other.preserveAspect),
      fillCenter(other.fillCenter),
      fillMethod(other.fillMethod),
      fillClockwise(other.fillClockwise),
      fillOrigin(other.fillOrigin),
      pixelsPerUnitMultiplier(other.pixelsPerUnitMultiplier),
      sprite_(other.sprite_),
      overrideSprite_(other.overrideSprite_),
      fillAmount_(other.fillAmount_) {}

void Image::RemapRefs(const RefRemap& remap) {
  Graphic::RemapRefs(remap);
  remap(sprite_);
  remap(overrideSprite_);
}

void Image::sprite(Sprite* value) {
  sprite_ = value;
  SetAllDirty();
}

Sprite* Image::overrideSprite() const {
  return overrideSprite_ ? overrideSprite_.get() : sprite_.get();
}

void Image::overrideSprite(Sprite* value) {
  overrideSprite_ = value;
  SetAllDirty();
}

// Out-of-range values are stored clamped, so 1.4 becomes 1.
void Image::fillAmount(float value) {
  fillAmount_ = Mathf::Clamp01(value);
  SetVerticesDirty();
}

// A sprite with 200 pixels per unit on a canvas with a reference of 100 gives 2, so 300 sprite
// pixels span 150 canvas units. Without a canvas the reference is 100; a reference of zero or less
// gives 1 instead of a division by it.
float Image::pixelsPerUnit() const {
  const Sprite* s = overrideSprite();
  if (!s) return 1.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit : 100.0f;
  return reference > 0.0f ? s->pixelsPerUnit() / reference : 1.0f;
}

bool Image::ReportsSpriteSize() const {
  return type == Type::Simple || type == Type::Filled || preserveAspect;
}

float Image::preferredWidth() const {
  const Sprite* s = overrideSprite();
  if (!s || !ReportsSpriteSize()) return 0.0f;
  return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const Sprite* s = overrideSprite();
  if (!s || !ReportsSpriteSize()) return 0.0f;
  return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
  const Sprite* s = overrideSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const float ppu = pixelsPerUnit();
  // Anchors are brought together first, because sizeDelta is the actual size only when they
  // coincide; with anchors apart it is added to the span between them.
  rt->anchorMax(rt->anchorMin());
  rt->sizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
}

}  // namespace engine
