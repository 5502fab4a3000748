/*
 * Finds glyphs by name or at random in an icon set and wraps them as icon-font images. The caller
 * owns the Loaded state and passes it to Load first, because the two lookups never load anything
 * themselves and return null without a set.
 */
#include "ui/style/IconLookup.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "ui/style/FontIconManager.h"

namespace Quorvanta::UI {

std::string IconLookup::Lower(std::string_view text) {
  // Converts byte by byte; the cast to unsigned char is needed because tolower is undefined for
  // negative values.
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

IconLookup::Loaded& IconLookup::Load(Loaded& state, const char* fontName) {
  if (state.tried) return state;
  // Set before loading, so a failed load is not repeated or logged again.
  state.tried = true;
  if (!state.font) state.font = FontIconManager::GetIconFontAsset(fontName);
  if (!state.iconSet) {
    std::string error;
    state.iconSet = FontIconManager::GetIconSet(fontName, &error);
    if (!state.iconSet) {
      engine::Log::ErrorFormat("The icon set '{0}' could not be read; its icons show empty: {1}",
                               fontName, error);
    }
  }
  return state;
}

std::shared_ptr<ImageData> IconLookup::GetIcon(Loaded& state, std::string_view name) {
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  if (!state.iconSet) return nullptr;
  const std::string wanted = Lower(name);
  for (const auto& glyph : state.iconSet->m_IconGlyphList) {
    if (glyph && Lower(glyph->m_Name) == wanted) {
      // The glyph is shared with the set, not copied, so a prefix added by FontIconImageData lands
      // in the set's own glyph.
      return std::make_shared<ImageData>(std::make_shared<FontIconImageData>(glyph, state.font));
    }
  }
  return nullptr;
}

std::shared_ptr<ImageData> IconLookup::GetRandomIcon(Loaded& state) {
  if (!state.iconSet || state.iconSet->m_IconGlyphList.empty()) return nullptr;
  const auto& glyphs = state.iconSet->m_IconGlyphList;
  // The size is the upper bound, so Range must exclude it for the index to be valid.
  const int32_t index = engine::Random::Default().Range(0, static_cast<int32_t>(glyphs.size()));
  const auto& glyph = glyphs[static_cast<size_t>(index)];
  if (!glyph) return nullptr;
  return std::make_shared<ImageData>(std::make_shared<FontIconImageData>(glyph, state.font));
}

}  // namespace Quorvanta::UI
