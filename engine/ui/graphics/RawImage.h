#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

class Texture;

// A texture drawn in the rectangle; `uvRect` picks the part of the texture shown
// (normalised, (0, 0, 1, 1) for all of it).
class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other);
  QV_CLONEABLE(RawImage)
  void RemapRefs(const RefRemap& remap) override;

  Texture* texture() const { return texture_.get(); }
  void texture(Texture* value);
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  // Sizes the rectangle to the shown part of the texture, in pixels.
  void SetNativeSize() override;

 private:
  Ref<Texture> texture_;
};

}  // namespace engine
