#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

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
  FontIconImageData(std::shared_ptr<Glyph> glyphValue, std::shared_ptr<void> fontValue);

  std::shared_ptr<Glyph> glyph;
  std::shared_ptr<void> font;

  // A font is set and the glyph has a name and a code point.
  bool ContainsData() const;
};

enum class ImageDataType : int32_t { Sprite = 0, VectorImage = 1, FontIconImageData = 2 };

// An icon reference passed between the parts of the UI.
class ImageData {
 public:
  explicit ImageData(std::shared_ptr<FontIconImageData> data)
      : imageDataType(ImageDataType::FontIconImageData), fontIconImageData(std::move(data)) {}

  ImageDataType imageDataType = ImageDataType::Sprite;
  engine::Sprite* sprite = nullptr;
  std::shared_ptr<FontIconImageData> fontIconImageData;
};

}  // namespace Quorvanta::UI
