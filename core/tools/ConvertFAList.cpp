/*
 * Turns the text of an icon list into glyph records and sorts them into one set per style.
 * GenerateJson starts with empty sets, lets FindStrings cut the text into entries and fill them,
 * then writes each set to its file. The reading is a plain text search, not a JSON parser, so it
 * depends on the exact spelling and spacing of the keys it looks for.
 */
#include "core/tools/ConvertFAList.h"

#include <fstream>

#include "core/SystemModule.h"
#include "engine/host/Host.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/FieldJson.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(ConvertFAList) {
  engine::RegisterStruct<ConvertFAList::FAGlyph>("ConvertFAList+FAGlyph", kSystemModule, registry)
      .Field("name", &ConvertFAList::FAGlyph::name)
      .Field("unicode", &ConvertFAList::FAGlyph::unicode)
      .Field("brands", &ConvertFAList::FAGlyph::brands)
      .Field("regular", &ConvertFAList::FAGlyph::regular)
      .Field("solid", &ConvertFAList::FAGlyph::solid);
  engine::RegisterClass<ConvertFAList>("ConvertFAList", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("textAsset", &ConvertFAList::textAsset)
      .Field("fAGlyphs", &ConvertFAList::fAGlyphs)
      .Field("solid", &ConvertFAList::solid)
      .Field("regular", &ConvertFAList::regular)
      .Field("brands", &ConvertFAList::brands);
}

namespace {

// The text after `marker` up to the next double quote; empty when absent.
std::string QuotedAfter(std::string_view piece, std::string_view marker) {
  // The marker has to include the value's opening quote, because reading starts right behind it.
  const size_t at = piece.find(marker);
  if (at == std::string_view::npos) return {};
  const size_t begin = at + marker.size();
  const size_t end = piece.find('"', begin);
  if (end == std::string_view::npos) return {};
  return std::string(piece.substr(begin, end - begin));
}

void AddTo(const std::shared_ptr<UI::VectorImageSet>& set, const ConvertFAList::FAGlyph& glyph) {
  if (!set) return;
  // Each set gets a Glyph object of its own, even when one icon belongs to several styles.
  auto made = std::make_shared<UI::Glyph>();
  made->m_Name = glyph.name;
  made->m_Unicode = glyph.unicode;
  set->m_IconGlyphList.push_back(std::move(made));
}

}  // namespace

void ConvertFAList::FindStrings(std::string_view json) {
  // Cut after every "}" that closes a top-level entry.
  std::vector<size_t> cuts{0};
  // Entries must stand at depth 0. Inside one outer pair of braces the depth would return to 0
  // only at the end, and the whole text would count as one entry.
  int depth = 0;
  bool opened = false;
  bool closed = false;
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '{') {
      ++depth;
      opened = true;
    } else if (json[i] == '}') {
      --depth;
      closed = true;
      if (depth == 0 && opened && closed) {
        // The cut lies on the brace itself, so the next piece begins with it; the name search
        // passes over it to the first quote.
        cuts.push_back(i);
        opened = closed = false;
      }
    }
  }
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    const std::string_view piece = json.substr(cuts[c], cuts[c + 1] - cuts[c]);
    const size_t q1 = piece.find('"');
    const size_t q2 = q1 == std::string_view::npos ? q1 : piece.find('"', q1 + 1);
    if (q2 == std::string_view::npos) continue;
    FAGlyph glyph;
    glyph.name = std::string(piece.substr(q1 + 1, q2 - q1 - 1));
    glyph.unicode = QuotedAfter(piece, "\"unicode\": \"");
    // "f26e" has 4 characters and becomes "0000f26e"; a missing code becomes eight zeros.
    if (glyph.unicode.size() < 8) glyph.unicode.insert(0, 8 - glyph.unicode.size(), '0');
    const size_t free = piece.find("\"free\":");
    if (free != std::string_view::npos) {
      // The search ends at the closing bracket, so style names elsewhere in the entry do not
      // count.
      const size_t end = piece.find(']', free);
      const std::string_view styles =
          piece.substr(free, end == std::string_view::npos ? std::string_view::npos : end - free);
      glyph.brands = styles.find("brands") != std::string_view::npos;
      glyph.regular = styles.find("regular") != std::string_view::npos;
      glyph.solid = styles.find("solid") != std::string_view::npos;
    }
    if (glyph.solid) AddTo(solid, glyph);
    if (glyph.regular) AddTo(regular, glyph);
    if (glyph.brands) AddTo(brands, glyph);
    fAGlyphs.push_back(std::move(glyph));
  }
}

bool ConvertFAList::GenerateJson(std::string* error) {
  // FindStrings appends and AddTo skips a null set, so a repeated run needs an empty list and new
  // sets.
  fAGlyphs.clear();
  solid = std::make_shared<UI::VectorImageSet>();
  regular = std::make_shared<UI::VectorImageSet>();
  brands = std::make_shared<UI::VectorImageSet>();
  FindStrings(textAsset);
  const std::pair<const char*, const std::shared_ptr<UI::VectorImageSet>*> files[] = {
      {"Solid.json", &solid}, {"Regular.json", &regular}, {"Brands.json", &brands}};
  for (const auto& [file, set] : files) {
    const std::string text = engine::FieldJson::ToJson(**set, {}, error);
    std::ofstream out(engine::Host::dataPath() / file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, so that an error in flushing the last data shows in the stream's
    // state. Files written earlier in the loop remain after a failure.
    out.close();
    if (!out) {
      if (error) *error = std::string("could not write ") + file;
      return false;
    }
  }
  return true;
}

}  // namespace Quorvanta::Tools
