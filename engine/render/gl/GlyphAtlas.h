#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// Glyph coverage bitmaps of the UI font (DejaVu Sans, regular and bold, found through
// fontconfig), rendered by FreeType at one pixel size into a single-channel atlas. HarfBuzz
// maps each character to the font's glyph. The layout never asks the atlas: the canvas
// draws each glyph into the box the deterministic text layout gave its character.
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
  const Glyph& Find(char32_t character, bool bold);
  // Texel (0, 0) of the atlas covers fully; glyphs start at (1, 1), so that sampling at
  // texture coordinate (0, 0) gives exactly full coverage even with bilinear filtering.
  // The atlas texture, uploaded when glyphs were added.
  GLuint Texture();
  // The font's descender below the cell's bottom: the baseline sits this far up, in em.
  float baseline() const { return baseline_; }

  static constexpr int kPixelSize = 48;
  static constexpr int kSize = 1024;

 private:
  struct Face;
  bool LoadFace(int index, const char* pattern);
  Glyph Render(char32_t character, bool bold);

  bool tried_ = false;
  bool ready_ = false;
  Face* faces_[2] = {nullptr, nullptr};
  void* library_ = nullptr;
  std::map<std::pair<char32_t, bool>, Glyph> glyphs_;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize, 0);
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = true;
  bool full_ = false;
  GLuint texture_ = 0;
  float baseline_ = 0.2f;
};

}  // namespace engine::gl
