/*
 * Registers the glyph and icon set types for reflection, with the field names used to read them,
 * and puts the prefixes on glyph code points.
 */
#include "ui/ImageData.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ImageData) {
  engine::RegisterClass<Glyph>("Quorvanta.UI.Glyph", kSystemModule, registry)
      .Field("m_Name", &Glyph::m_Name)
      .Field("m_Unicode", &Glyph::m_Unicode);
  engine::RegisterClass<VectorImageSet>("Quorvanta.UI.VectorImageSet", kSystemModule, registry)
      .Field("m_IconGlyphList", &VectorImageSet::m_IconGlyphList);
}

namespace {
bool StartsWith(const std::string& text, const char* prefix) {
  // Searching backwards from position 0 can match only at the very start, so the rest of the text
  // is not scanned.
  return text.rfind(prefix, 0) == 0;
}
}  // namespace

Glyph::Glyph(std::string name, std::string unicode, bool fillSlashU)
    : m_Name(std::move(name)), m_Unicode(std::move(unicode)) {
  if (fillSlashU && !StartsWith(m_Unicode, "\\u")) m_Unicode = "\\u" + m_Unicode;
}

FontIconImageData::FontIconImageData(std::shared_ptr<Glyph> glyphValue,
                                     std::shared_ptr<void> fontValue)
    : glyph(std::move(glyphValue)), font(std::move(fontValue)) {
  // This changes the caller's glyph, so other holders of it see the prefix too.
  if (glyph && !StartsWith(glyph->m_Unicode, "\\U")) glyph->m_Unicode = "\\U" + glyph->m_Unicode;
}

bool FontIconImageData::ContainsData() const {
  return font != nullptr && glyph != nullptr && !glyph->m_Name.empty() && !glyph->m_Unicode.empty();
}

}  // namespace Quorvanta::UI
