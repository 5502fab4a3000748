/*
 * Keeps a text in the colour its StyleColor names in the theme, registering on enable and leaving
 * the list on destruction.
 */
#include "ui/style/MaterialText.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/style/StyleManager.h"
#include "ui/style/ThemeTween.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(MaterialText) {
  engine::RegisterClass<MaterialText>("Quorvanta.UI.MaterialText", kSystemModule, registry)
      .Base<engine::Text>()
      .Field("ignoreAlpha", &MaterialText::ignoreAlpha);
}

void MaterialText::Style(float tweenDuration, float delay) {
  // The final false is where this call differs from MaterialImage, which passes true.
  detail::Restyle(*this, textColor, ignoreAlpha, stylableTween, tweenDuration, delay, false);
}

void MaterialText::UpdateStyleColor(const StyleColor& color, bool immediate) {
  textColor = color;
  if (immediate) {
    this->color(color.GetColor());
  } else {
    Style(StyleManager::kRestyleSeconds, 0.0f);
  }
}

void MaterialText::OnEnable() {
  engine::Text::OnEnable();
  // Enabling again is harmless, since RegisterComponent skips a stylable it already lists.
  StyleManager::RegisterComponent(sceneObject());
  Style(0.0f, 0.0f);
}

void MaterialText::OnDestroy() {
  StyleManager::DeregisterComponent(this);
  engine::Text::OnDestroy();
}

}  // namespace Quorvanta::UI
