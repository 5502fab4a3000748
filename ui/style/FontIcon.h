#pragma once

#include <memory>

#include "engine/ui/text/Text.h"
#include "ui/style/ImageData.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// A text graphic that shows one icon-font glyph, sized to its rectangle.
class FontIcon : public engine::Text {
 public:
  QV_CLONEABLE(FontIcon)

  std::shared_ptr<FontIconImageData> iconImageData = std::make_shared<FontIconImageData>();

  // Remembers the glyph; a present one sets the text to its character and, when its font
  // is loaded, the font. None changes nothing else.
  void SetIcon(std::shared_ptr<FontIconImageData> data);
  // The text colour becomes the theme colour at once.
  void UpdateStyleColor(const StyleColor& color, bool immediate);

  void Awake() override;
};

}  // namespace Quorvanta::UI
