/*
 * Shows an icon-font glyph as text: Awake lets the font size adapt to the rectangle, and SetIcon
 * supplies the character and font.
 */
#include "ui/style/FontIcon.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/text/FontAsset.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(FontIcon) {
  engine::RegisterClass<FontIcon>("Quorvanta.UI.FontIcon", kSystemModule, registry)
      .Base<engine::Text>();
}

void FontIcon::Awake() {
  engine::Text::Awake();
  enableAutoSizing = true;
  fontSizeMin = 1.0f;
  fontSizeMax = 1000.0f;
  alignment = engine::TextAnchor::MiddleCenter;
  overflowMode = engine::TextOverflowMode::Overflow;
  // Applies an icon that was assigned before Awake. The argument is a copy, so SetIcon can move it
  // back into the same member.
  SetIcon(iconImageData);
}

void FontIcon::SetIcon(std::shared_ptr<FontIconImageData> data) {
  iconImageData = std::move(data);
  if (!iconImageData) return;
  if (iconImageData->font) font = iconImageData->font->path;
  text(iconImageData->GetEncodedString());
}

void FontIcon::UpdateStyleColor(const StyleColor& color, bool /*immediate*/) {
  // The parameter hides the setter of the same name, hence this->.
  this->color(color.GetColor());
}

}  // namespace Quorvanta::UI
