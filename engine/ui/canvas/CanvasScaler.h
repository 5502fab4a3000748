#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object, when enabled and every frame:
// - constant pixel size: `scaleFactor`;
// - scale with screen size: 2^lerp(log2(width / refWidth), log2(height / refHeight),
//   match), or the smaller (expand) or larger (shrink) of the two ratios;
// - constant physical size: the screen's dots per inch over the unit's.
// On a world-space canvas it sets `dynamicPixelsPerUnit` as the scale factor.
class CanvasScaler final : public UIBehaviour {
 public:
  enum class ScaleMode : int32_t {
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
    ConstantPhysicalSize = 2
  };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  QV_CLONEABLE(CanvasScaler)

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  float referencePixelsPerUnit = 100.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  Unit physicalUnit = Unit::Points;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;
  float dynamicPixelsPerUnit = 1.0f;

  // The scale factor the settings give for a screen of `width` x `height` at `dpi`.
  float ScaleFor(float width, float height, float dpi) const;
  // Applies the settings to the canvas now.
  void Handle();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace engine
