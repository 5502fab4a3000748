/*
 * Turns screen size or density into a scale factor for the root canvas on the same object. Handle
 * runs on enable and on every update, so a resized screen or an edited setting is picked up
 * without any notice; it passes the screen's measurements to ScaleFor, which only calculates.
 * Disabling puts the canvas back to a scale of 1 and 100 pixels per unit.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvas.h"

namespace engine {

namespace {
// Gives how many of the unit make one inch.
float UnitDpi(CanvasScaler::Unit unit) {
  switch (unit) {
    case CanvasScaler::Unit::Centimeters:
      return 2.54f;
    case CanvasScaler::Unit::Millimeters:
      return 25.4f;
    case CanvasScaler::Unit::Inches:
      return 1.0f;
    case CanvasScaler::Unit::Points:
      return 72.0f;
    case CanvasScaler::Unit::Picas:
      return 6.0f;
  }
  return 1.0f;
}
}  // namespace

float CanvasScaler::ScaleFor(float width, float height, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
      const float rw = width / referenceResolution.x;
      const float rh = height / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blending the logarithms treats doubling and halving as equal and opposite: ratios of 2
          // and 0.5 at a match of 0.5 give 2^0 = 1, where a plain average would give 1.25.
          const float logWidth = std::log2(rw);
          const float logHeight = std::log2(rh);
          return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
        }
        case ScreenMatchMode::Expand:
          return Mathf::Min(rw, rh);
        case ScreenMatchMode::Shrink:
          return Mathf::Max(rw, rh);
      }
      return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize:
      return (dpi > 0.0f ? dpi : fallbackScreenDPI) / UnitDpi(physicalUnit);
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  if (canvas->renderMode() == RenderMode::WorldSpace) {
    if (dynamicPixelsPerUnit > 0.0f && canvas->scaleFactor() != dynamicPixelsPerUnit) {
      canvas->scaleFactor(dynamicPixelsPerUnit);
    }
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    return;
  }
  const float scale = ScaleFor(static_cast<float>(Screen::width()),
                               static_cast<float>(Screen::height()), Screen::dpi());
  // A result of 0 or NaN, as from a screen without size, keeps the last factor. The comparison
  // spares the canvas a rectangle update on frames where nothing changed.
  if (scale > 0.0f && canvas->scaleFactor() != scale) canvas->scaleFactor(scale);
  float ppu = referencePixelsPerUnit;
  if (uiScaleMode == ScaleMode::ConstantPhysicalSize && defaultSpriteDPI > 0.0f) {
    // With 100 pixels per unit, points and a sprite density of 96, this gives 100 * 72 / 96 = 75.
    ppu = referencePixelsPerUnit * UnitDpi(physicalUnit) / defaultSpriteDPI;
  }
  canvas->referencePixelsPerUnit = ppu;
}

void CanvasScaler::OnEnable() {
  Handle();
}

void CanvasScaler::Update() {
  Handle();
}

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>()) {
    if (canvas->scaleFactor() != 1.0f) canvas->scaleFactor(1.0f);
    canvas->referencePixelsPerUnit = 100.0f;
  }
}

}  // namespace engine
