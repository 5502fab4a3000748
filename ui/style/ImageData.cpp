/*
 * Holds the icon values passed around the UI and turns a glyph's hexadecimal code point into the
 * UTF-8 text that draws it. Glyph::Encode strips the prefix, validates the digits and hands the
 * number to Utf8; both GetEncodedString methods go through it. ImageData carries a kind tag next
 * to three possible payloads, and each constructor sets the tag together with the matching
 * payload.
 */
#include "ui/style/ImageData.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/graphics/VectorImage.h"
#include "engine/ui/text/FontAsset.h"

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
  // With start position 0, rfind can match only at the beginning and does not search the rest of
  // the text.
  return text.rfind(prefix, 0) == 0;
}

// Expects a code point already checked by Encode. Each following byte carries six bits: E88A
// becomes EE A2 8A, from the top four bits, the middle six and the low six.
std::string Utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}
}  // namespace

Glyph::Glyph(std::string name, std::string unicode, bool fillSlashU)
    : m_Name(std::move(name)), m_Unicode(std::move(unicode)) {
  if (fillSlashU && !StartsWith(m_Unicode, "\\u")) m_Unicode = "\\u" + m_Unicode;
}

std::string Glyph::Encode(const std::string& unicode) {
  std::string digits = unicode;
  if (StartsWith(digits, "\\u") || StartsWith(digits, "\\U")) digits.erase(0, 2);
  // Eight hexadecimal digits fill exactly 32 bits, so the accumulation below cannot overflow.
  if (digits.empty() || digits.size() > 8) return {};
  uint32_t code = 0;
  for (char c : digits) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return {};
    }
    // For "e88a" the value runs 14, 232, 3720, 59530, which is E88A.
    code = code * 16 + digit;
  }
  // Surrogates and values past 10FFFF have no valid UTF-8 form.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return Utf8(code);
}

std::string Glyph::GetEncodedString() const {
  return Encode(m_Unicode);
}

FontIconImageData::FontIconImageData(std::shared_ptr<Glyph> glyphValue,
                                     std::shared_ptr<engine::FontAsset> fontValue)
    : glyph(std::move(glyphValue)), font(std::move(fontValue)) {
  if (glyph && !StartsWith(glyph->m_Unicode, "\\U")) glyph->m_Unicode = "\\U" + glyph->m_Unicode;
}

bool FontIconImageData::ContainsData() const {
  // Tests just that the code point text is not empty; text that is not hexadecimal passes here and
  // encodes to "".
  return font != nullptr && glyph != nullptr && !glyph->m_Name.empty() && !glyph->m_Unicode.empty();
}

std::string FontIconImageData::GetEncodedString() const {
  return glyph ? Glyph::Encode(glyph->m_Unicode) : std::string();
}

// The kind is Sprite even for a null sprite, so ContainsData tells whether there is something to
// show.
ImageData::ImageData(engine::Sprite* spriteValue)
    : imageDataType(ImageDataType::Sprite), sprite(spriteValue) {}

ImageData::ImageData(std::shared_ptr<engine::VectorImageData> data)
    : imageDataType(ImageDataType::VectorImage), vectorImageData(std::move(data)) {}

bool ImageData::ContainsData(bool checkCurrentTypeOnly) const {
  const bool hasSprite = sprite.get() != nullptr;
  const bool hasVector = vectorImageData != nullptr && vectorImageData->ContainsData();
  const bool hasGlyph = fontIconImageData != nullptr && fontIconImageData->ContainsData();
  if (!checkCurrentTypeOnly) return hasSprite || hasVector || hasGlyph;
  switch (imageDataType) {
    case ImageDataType::Sprite:
      return hasSprite;
    case ImageDataType::VectorImage:
      return hasVector;
    default:
      // Reached for the icon-font kind.
      return hasGlyph;
  }
}

std::vector<std::shared_ptr<ImageData>> ImageData::ArrayFromSpriteArray(
    const std::vector<engine::Sprite*>& sprites) {
  std::vector<std::shared_ptr<ImageData>> out;
  out.reserve(sprites.size());
  // A null sprite becomes an ImageData without data rather than a null entry, so the result keeps
  // the length and indexes of the input.
  for (engine::Sprite* s : sprites)
    out.push_back(std::make_shared<ImageData>(s));
  return out;
}

std::vector<std::shared_ptr<ImageData>> ImageData::ArrayFromVectorArray(
    const std::vector<std::shared_ptr<engine::VectorImageData>>& glyphs) {
  std::vector<std::shared_ptr<ImageData>> out;
  out.reserve(glyphs.size());
  for (const auto& g : glyphs)
    out.push_back(std::make_shared<ImageData>(g));
  return out;
}

}  // namespace Quorvanta::UI
