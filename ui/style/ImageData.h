#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class FontAsset;
class Sprite;
struct VectorImageData;
}  // namespace engine

namespace Quorvanta::UI {

// One glyph of an icon font: its name and its code point in hexadecimal (plain, or
// after "\u" or "\U").
class Glyph {
 public:
  Glyph() = default;
  // With `fillSlashU`, "\u" is put in front of a code point that does not begin with it.
  Glyph(std::string name, std::string unicode, bool fillSlashU);

  std::string m_Name;
  std::string m_Unicode;

  // The code point (the digits after a "\u" or "\U" prefix, or the whole text) as UTF-8
  // text; "" when it is empty, not hexadecimal, a surrogate or above 10FFFF.
  std::string GetEncodedString() const;
  // The same for any code point text.
  static std::string Encode(const std::string& unicode);
};

// An icon set: the glyphs of one icon font.
class VectorImageSet {
 public:
  std::vector<std::shared_ptr<Glyph>> m_IconGlyphList;
};

// A glyph of an icon font, with the font (none while no font asset is loaded).
class FontIconImageData {
 public:
  FontIconImageData() : glyph(std::make_shared<Glyph>()) {}
  // Keeps the glyph itself and, when its code point does not begin with "\U", puts that
  // prefix in front of it (once: later uses find it there).
  FontIconImageData(std::shared_ptr<Glyph> glyphValue,
                    std::shared_ptr<engine::FontAsset> fontValue);

  std::shared_ptr<Glyph> glyph;
  std::shared_ptr<engine::FontAsset> font;

  // A font is set and the glyph has a name and a code point.
  bool ContainsData() const;
  // The glyph's code point without a leading "\U" as UTF-8 text.
  std::string GetEncodedString() const;
};

enum class ImageDataType : int32_t { Sprite = 0, VectorImage = 1, FontIconImageData = 2 };

// An icon reference passed between the parts of the UI: a sprite, a vector-image glyph or
// an icon-font glyph.
class ImageData {
 public:
  explicit ImageData(engine::Sprite* spriteValue);
  explicit ImageData(std::shared_ptr<engine::VectorImageData> data);
  explicit ImageData(std::shared_ptr<FontIconImageData> data)
      : imageDataType(ImageDataType::FontIconImageData), fontIconImageData(std::move(data)) {}

  ImageDataType imageDataType = ImageDataType::Sprite;
  engine::Ref<engine::Sprite> sprite;
  std::shared_ptr<engine::VectorImageData> vectorImageData;
  std::shared_ptr<FontIconImageData> fontIconImageData;

  // With `checkCurrentTypeOnly`, whether the image of its own kind holds data; without,
  // whether any of the three does.
  bool ContainsData(bool checkCurrentTypeOnly) const;

  static std::vector<std::shared_ptr<ImageData>> ArrayFromSpriteArray(
      const std::vector<engine::Sprite*>& sprites);
  static std::vector<std::shared_ptr<ImageData>> ArrayFromVectorArray(
      const std::vector<std::shared_ptr<engine::VectorImageData>>& glyphs);
};

}  // namespace Quorvanta::UI
