#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class Sprite;

// A sprite drawn in the rectangle: stretched (simple), nine-sliced, tiled, or filled
// partly by `fillAmount` along a method from an origin. As a layout element it reports
// the sprite's size (in canvas units) as its preferred size when simple or filled, or
// whenever `preserveAspect` is set; sliced and tiled images prefer only their borders,
// which this engine's sprites do not have (0).
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  Image() = default;
  Image(const Image& other);
  QV_CLONEABLE(Image)
  void RemapRefs(const RefRemap& remap) override;

  Sprite* sprite() const { return sprite_.get(); }
  void sprite(Sprite* value);
  // The sprite shown: the override when set, else the sprite.
  Sprite* overrideSprite() const;
  void overrideSprite(Sprite* value);

  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void fillAmount(float value);
  bool fillClockwise = true;
  int32_t fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.0f;

  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's
  // reference pixels per unit (1 without a sprite).
  float pixelsPerUnit() const;
  // Sizes the rectangle to the sprite (with current anchors).
  void SetNativeSize() override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }
  int32_t layoutPriority() const override { return 0; }

 private:
  bool ReportsSpriteSize() const;

  Ref<Sprite> sprite_;
  Ref<Sprite> overrideSprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
