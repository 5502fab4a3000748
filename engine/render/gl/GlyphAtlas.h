#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// Glyph coverage bitmaps rendered by FreeType at one pixel size into a single-channel atlas.
// Texts in the UI font use DejaVu Sans (regular and bold, found through fontconfig); a text
// whose font names a shipped font file (the icon fonts) draws from that file. HarfBuzz maps
// each character to its font's glyph. The layout never asks the atlas: the canvas draws each
// glyph into the box the deterministic text layout gave its character.
class GlyphAtlas {
 public:
  // A glyph in the atlas. The cell is the glyph's advance wide and one em (from the
  // descender to the ascender) high, in em units; the bitmap covers `x0..x1`, `y0..y1`
  // of that cell (em units, y up from the cell's bottom).
  struct Glyph {
    bool found = false;
    float advance = 0.5f;  // em
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty = true;  // nothing to draw (a space)
  };

  GlyphAtlas() = default;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  // False (logged once) when no font could be loaded.
  bool Ready();
  // The glyph of the UI font, or of the font file `fontFile` when it is given and loads
  // (the UI font otherwise).
  const Glyph& Find(char32_t character, bool bold, const std::string& fontFile = {});
  // Whether the glyph's bitmap in the atlas has any covered texel.
  bool HasInk(const Glyph& glyph) const;
  // Texel (0, 0) of the atlas covers fully; glyphs start at (1, 1), so that sampling at
  // texture coordinate (0, 0) gives exactly full coverage even with bilinear filtering.
  // The atlas texture, uploaded when glyphs were added.
  GLuint Texture();
  // The UI font's descender below the cell's bottom: the baseline sits this far up, in em.
  float baseline() const { return baseline_; }

  static constexpr int kPixelSize = 48;
  static constexpr int kSize = 1024;

 private:
  struct Face;
  Face* LoadFace(const std::string& file);
  // The face of a font file, loaded on first use; null when the file does not load.
  Face* FaceOf(const std::string& fontFile);
  Glyph Render(Face& face, char32_t character);

  bool tried_ = false;
  bool ready_ = false;
  Face* regular_ = nullptr;
  Face* bold_ = nullptr;
  std::map<std::string, Face*> files_;  // by font file; null: does not load
  void* library_ = nullptr;
  std::map<std::tuple<std::string, char32_t, bool>, Glyph> glyphs_;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize, 0);
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = true;
  bool full_ = false;
  GLuint texture_ = 0;
  float baseline_ = 0.2f;
};

}  // namespace engine::gl
