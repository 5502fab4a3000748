/*
 * Finds icons by name in an icon set read from a JSON text resource. Both GetIcon forms end in the
 * one taking a string, which asks IconSet for the glyphs and wraps the match in an ImageData. The
 * set is loaded on first use and kept per world.
 */
#include "ui/FontAwesomeSolidHelper.h"

#include <cctype>
#include <string>

#include "engine/runtime/PerWorld.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldJson.h"

namespace Quorvanta::UI {

namespace {
struct Loaded {
  bool tried = false;
  std::shared_ptr<VectorImageSet> iconSet;
  std::shared_ptr<void> font;  // no icon font assets are shipped yet
};
engine::PerWorld<Loaded> loaded;

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const std::shared_ptr<VectorImageSet>& IconSet() {
  Loaded& state = loaded.Get();
  if (!state.tried) {
    // Set before loading, so a missing or unreadable set is not tried again in this world; later
    // lookups then return null.
    state.tried = true;
    std::string error;
    const auto text = engine::Resources::LoadText(
        std::string(FontAwesomeSolidHelper::iconSetsFolder) + FontAwesomeSolidHelper::fontName,
        &error);
    if (text) {
      auto set = std::make_shared<VectorImageSet>();
      // The set is stored only when the whole text was read, so a half-filled one is never used.
      if (engine::FieldJson::FromJsonOverwrite(*text, *set, {}, &error)) state.iconSet = set;
    }
  }
  return state.iconSet;
}

std::string_view EnumName(FontAwesomeSolidEnum icon) {
  switch (icon) {
    case FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE:
      return "EXCLAMATION_TRIANGLE";
  }
  return {};
}
}  // namespace

std::shared_ptr<ImageData> FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum icon) {
  return GetIcon(Lower(EnumName(icon)));
}

std::shared_ptr<ImageData> FontAwesomeSolidHelper::GetIcon(std::string_view name) {
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  const std::shared_ptr<VectorImageSet>& set = IconSet();
  if (!set) return nullptr;
  const std::string wanted = Lower(name);
  for (const auto& glyph : set->m_IconGlyphList) {
    if (glyph && Lower(glyph->m_Name) == wanted) {
      // The glyph is shared with the set, not copied, so the prefix FontIconImageData may add to
      // its code point stays in the set.
      return std::make_shared<ImageData>(std::make_shared<FontIconImageData>(glyph, loaded->font));
    }
  }
  return nullptr;
}

}  // namespace Quorvanta::UI
