/*
 * Turns characters into rectangles of one shared coverage texture, rendering each glyph the first
 * time it is asked for. `Find` starts the font libraries through `Ready`, picks a face, and has
 * `Render` shape the character with HarfBuzz, rasterize it with FreeType and pack it into a CPU
 * copy of the atlas. `Texture` sends that copy to the GPU when it has changed, so call it after
 * the glyphs of a draw have been found. Glyph metrics are in em units, so one rendering serves
 * every text size.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::gl {

// The HarfBuzz font keeps the FreeType face alive, so `face` is valid just as long as `font` is.
struct GlyphAtlas::Face {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  float baseline = 0.2f;  // the descender within the em cell
};

namespace {

// The font file of a fontconfig pattern. A configuration of our own, destroyed after use:
// fontconfig's process-wide default keeps allocations it never frees.
std::string FontFile(const char* pattern) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return file;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (query == nullptr) {
    FcConfigDestroy(config);
    return file;
  }
  // Fontconfig needs both substitutions, in this order, before a match. The match is the nearest
  // installed font, which can be of another family than the pattern names.
  FcConfigSubstitute(config, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, query, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      // The path belongs to `match`, so it is copied before the pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  FcConfigDestroy(config);
  return file;
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
  // One face can be listed twice, since `bold_` may be the same pointer as `regular_`; sorting and
  // removing duplicates keeps it from being destroyed twice. Nulls come from fonts that didn't
  // load. The library goes last because the faces live in it.
  std::vector<Face*> faces = {regular_, bold_};
  for (auto& [file, face] : files_)
    faces.push_back(face);
  std::sort(faces.begin(), faces.end());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  for (Face* f : faces) {
    if (f == nullptr) continue;
    if (f->font != nullptr) hb_font_destroy(f->font);  // also releases the FreeType face
    delete f;
  }
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

GlyphAtlas::Face* GlyphAtlas::LoadFace(const std::string& file) {
  if (file.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) != 0) return nullptr;
  // The size must be set before the HarfBuzz font is made, which takes its scale from the face at
  // that moment. A width of 0 means the same as the height.
  FT_Set_Pixel_Sizes(face, 0, kPixelSize);
  auto* f = new Face;
  f->face = face;
  f->font = hb_ft_font_create_referenced(face);
  FT_Done_Face(face);  // the HarfBuzz font holds its own reference
  const float em = static_cast<float>(face->units_per_EM);
  const float ascender = static_cast<float>(face->ascender) / em;
  // FreeType gives the descender as a negative number below the baseline, hence the minus. An
  // ascender of 0.9 and a descender of 0.3 put the baseline at 0.3 / 1.2 = 0.25 of the em.
  const float descender = -static_cast<float>(face->descender) / em;
  // The ascender and descender scaled into one em; the baseline sits at the descender.
  f->baseline = descender / std::max(ascender + descender, 0.01f);
  return f;
}

// A failed load is stored as null, so a bad file is opened and warned about just once.
GlyphAtlas::Face* GlyphAtlas::FaceOf(const std::string& fontFile) {
  auto it = files_.find(fontFile);
  if (it != files_.end()) return it->second;
  Face* face = LoadFace(fontFile);
  if (face == nullptr)
    Log::WarningFormat("The font '{0}' does not load; its texts use the UI font", fontFile);
  files_.emplace(fontFile, face);
  return face;
}

// The outcome of the first call is final: after a failure, later calls return false without trying
// or logging again.
bool GlyphAtlas::Ready() {
  if (tried_) return ready_;
  tried_ = true;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Log::Error("Text is not drawn: FreeType does not start");
    return false;
  }
  library_ = library;
  regular_ = LoadFace(FontFile("DejaVu Sans"));
  if (regular_ == nullptr) {
    Log::Error("Text is not drawn: the font 'DejaVu Sans' is not installed");
    return false;
  }
  bold_ = LoadFace(FontFile("DejaVu Sans:bold"));
  // Without a bold face, bold text is drawn with the regular one, and both pointers then share one
  // object.
  if (bold_ == nullptr) bold_ = regular_;
  baseline_ = regular_->baseline;
  // Texel (0, 0) is full coverage: plain colour quads sample it and join the text's batch.
  pixels_[0] = 255;
  dirty_ = true;
  ready_ = true;
  return true;
}

// Every early return still gives a usable glyph: `found` and `advance` are set before the first of
// them, and only the bitmap is missing.
GlyphAtlas::Glyph GlyphAtlas::Render(Face& f, char32_t character) {
  Glyph g;
  FT_Face face = f.face;
  // Shaping maps the character to the font's glyph (with the font's own substitutions).
  hb_buffer_t* buffer = hb_buffer_create();
  const uint32_t text[1] = {static_cast<uint32_t>(character)};
  hb_buffer_add_utf32(buffer, text, 1, 0, 1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(f.font, buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // After shaping, `codepoint` holds a glyph index, not a character. Index 0 is the font's
  // missing-glyph shape, so it is rendered but reported as not found.
  const unsigned glyphIndex = count > 0 ? info[0].codepoint : 0;
  // HarfBuzz advances here are in 64ths of a pixel: at a pixel size of 32, an advance of 1024 is
  // 16 pixels, or 0.5 em.
  const float advance =
      count > 0 ? static_cast<float>(pos[0].x_advance) / 64.0f / kPixelSize : 0.5f;
  hb_buffer_destroy(buffer);
  g.found = glyphIndex != 0;
  g.advance = advance > 0.0f ? advance : 0.5f;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const int w = static_cast<int>(slot->bitmap.width);
  const int h = static_cast<int>(slot->bitmap.rows);
  // A space, for example, has no bitmap: it takes no atlas room but keeps its advance.
  if (w == 0 || h == 0) return g;
  // Glyphs are packed in rows, each as high as its tallest glyph. The extra texel keeps linear
  // filtering from picking up a neighbour: a row at 1 with height 20 is followed by one at 22.
  if (penX_ + w + 1 > kSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kSize) {
    if (!full_) Log::Warning("The glyph atlas is full; further glyphs are not drawn");
    full_ = true;
    return g;
  }
  for (int y = 0; y < h; ++y) {
    // Source rows are `pitch` bytes apart, which can be more than the `w` bytes copied.
    const uint8_t* src = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
    // Atlas rows go upwards (as texture coordinates do): the bitmap's top row goes highest.
    uint8_t* dst = pixels_.data() + static_cast<size_t>(penY_ + h - 1 - y) * kSize + penX_;
    std::memcpy(dst, src, static_cast<size_t>(w));
  }
  const float px = 1.0f / kPixelSize;
  g.x0 = static_cast<float>(slot->bitmap_left) * px;
  g.x1 = g.x0 + static_cast<float>(w) * px;
  // The bitmap's top is measured from the baseline: with baseline 0.25, pixel size 32, top 24 and
  // height 24, the glyph spans 0.25 to 1.0 em.
  g.y1 = f.baseline + static_cast<float>(slot->bitmap_top) * px;
  g.y0 = g.y1 - static_cast<float>(h) * px;
  const float s = 1.0f / kSize;
  g.u0 = static_cast<float>(penX_) * s;
  g.u1 = static_cast<float>(penX_ + w) * s;
  g.v0 = static_cast<float>(penY_) * s;
  g.v1 = static_cast<float>(penY_ + h) * s;
  g.empty = false;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return g;
}

// Glyphs that failed or didn't fit are cached too, so they aren't rendered again. When a named
// font doesn't load, the key has an empty file name and the entry is shared with the UI font's
// texts.
const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t character, bool bold,
                                          const std::string& fontFile) {
  // Without FreeType or the UI font there is nothing to render a glyph from.
  static const Glyph none;
  if (!Ready()) return none;
  Face* face = fontFile.empty() ? nullptr : FaceOf(fontFile);
  // A font of its own has no bold face: its glyphs are keyed without the weight.
  auto id = face != nullptr ? std::make_tuple(fontFile, character, false)
                            : std::make_tuple(std::string(), character, bold);
  auto it = glyphs_.find(id);
  if (it == glyphs_.end()) {
    Face& from = face != nullptr ? *face : *(bold ? bold_ : regular_);
    it = glyphs_.emplace(std::move(id), Render(from, character)).first;
  }
  return it->second;
}

bool GlyphAtlas::HasInk(const Glyph& glyph) const {
  if (glyph.empty) return false;
  // Turns texture coordinates back into texels. Adding a half rounds to the nearest: a product of
  // 36.9999 would otherwise be cut to 36 instead of 37.
  const int x0 = static_cast<int>(glyph.u0 * kSize + 0.5f);
  const int x1 = static_cast<int>(glyph.u1 * kSize + 0.5f);
  const int y0 = static_cast<int>(glyph.v0 * kSize + 0.5f);
  const int y1 = static_cast<int>(glyph.v1 * kSize + 0.5f);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (pixels_[static_cast<size_t>(y) * kSize + x] != 0) return true;
    }
  }
  return false;
}

GLuint GlyphAtlas::Texture() {
  if (texture_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The whole atlas is sent again, but once for however many glyphs were added since the last
  // call.
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.data());
    dirty_ = false;
  }
  return texture_;
}

}  // namespace engine::gl
