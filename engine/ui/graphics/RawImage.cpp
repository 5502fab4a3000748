/*
 * Shows a texture and sizes the rectangle to the part picked by uvRect. Changing the texture marks
 * the graphic dirty.
 */
#include "engine/ui/graphics/RawImage.h"

#include "engine/core/RefRemap.h"
#include "engine/render/Texture.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

RawImage::RawImage(const RawImage& other)
    : Graphic(other), uvRect(other.uvRect), texture_(other.texture_) {}

void RawImage::RemapRefs(const RefRemap& remap) {
  Graphic::RemapRefs(remap);
  remap(texture_);
}

void RawImage::texture(Texture* value) {
  texture_ = value;
  SetAllDirty();
}

void RawImage::SetNativeSize() {
  const Texture* t = texture_.get();
  RectTransform* rt = rectTransform();
  if (!t || !rt) return;
  rt->anchorMax(rt->anchorMin());
  // A 512 by 256 texture with a uvRect 0.5 wide and 1 high gives 256 by 256. The anchors were
  // joined above so that this is the full size.
  rt->sizeDelta(Vector2(static_cast<float>(t->width()) * uvRect.width,
                        static_cast<float>(t->height()) * uvRect.height));
}

}  // namespace engine
