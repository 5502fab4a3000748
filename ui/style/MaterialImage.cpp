/*
 * Keeps an image in the colour its StyleColor names in the theme. It registers with StyleManager
 * when enabled, which then calls Style on theme changes, until OnDestroy removes it.
 */
#include "ui/style/MaterialImage.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/style/StyleManager.h"
#include "ui/style/ThemeTween.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(MaterialImage) {
  engine::RegisterClass<MaterialImage>("Quorvanta.UI.MaterialImage", kSystemModule, registry)
      .Base<engine::Image>()
      .Field("ignoreAlpha", &MaterialImage::ignoreAlpha);
}

void MaterialImage::Style(float tweenDuration, float delay) {
  detail::Restyle(*this, imageColor, ignoreAlpha, stylableTween, tweenDuration, delay, true);
}

void MaterialImage::UpdateStyleColor(const StyleColor& color, bool immediate) {
  // Stored first because Style reads imageColor.
  imageColor = color;
  if (immediate) {
    this->color(color.GetColor());
  } else {
    Style(StyleManager::kRestyleSeconds, 0.0f);
  }
}

void MaterialImage::OnEnable() {
  engine::Image::OnEnable();
  StyleManager::RegisterComponent(sceneObject());
  // Zero duration and delay bring the image to the current theme colour on enabling.
  Style(0.0f, 0.0f);
}

void MaterialImage::OnDestroy() {
  StyleManager::DeregisterComponent(this);
  engine::Image::OnDestroy();
}

}  // namespace Quorvanta::UI
