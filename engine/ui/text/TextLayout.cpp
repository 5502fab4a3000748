/*
 * Breaks parsed glyphs into lines and turns the lines into placed characters. BreakLines serves
 * both uses: Measure adds up its lines and LayOutText places them, so preferred sizes and placed
 * text rest on the same breaks. LayOutText fills one record per glyph, places the lines from the
 * top down, then applies the overflow mode, hiding lines that do not fit before Placer cuts those
 * that remain. Glyphs are hidden or given zero advance but never removed, so an index into the
 * parsed glyphs is also an index into characterInfo.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-3f;

// The no-break space U+00A0 is not among them, so it is not taken as a place to wrap; Advance
// still gives it a space's width.
bool IsBreakSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

bool IsIconGlyph(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFD);
}

}  // namespace

namespace TextMetrics {

// At size 36 a sprite or icon takes 36, a space 9, other characters 18 and a line break 0.
float Advance(const RichGlyph& glyph) {
  if (glyph.isLineBreak()) return 0.0f;
  if (glyph.isSprite || IsIconGlyph(glyph.character)) return glyph.size;
  if (IsBreakSpace(glyph.character) || glyph.character == 0x00A0) return 0.25f * glyph.size;
  return 0.5f * glyph.size;
}

// Fills lines greedily. Each glyph lands in exactly one line; spaces at a wrap stay in the line's
// range but are marked dropped and add no width. With glyphs of size 10 and a width of 15, "aa bb"
// reaches 12.5 after the space and the first b would make 17.5, so the line ends at the space with
// a width of 10.
std::vector<LineSpan> BreakLines(const std::vector<RichGlyph>& glyphs, float wrapWidth,
                                 float emptyLineSize, std::vector<bool>* droppedOut) {
  const int32_t n = static_cast<int32_t>(glyphs.size());
  std::vector<bool> dropped(static_cast<size_t>(n), false);
  std::vector<LineSpan> lines;
  // Zero or a negative width means no wrapping.
  const bool wrap = wrapWidth > 0.0f;
  int32_t start = 0;
  float width = 0.0f;
  int32_t lastSpace = -1;
  auto dropTrailing = [&](int32_t from, int32_t to) {
    for (int32_t k = to; k >= from && IsBreakSpace(glyphs[static_cast<size_t>(k)].character); --k)
      dropped[static_cast<size_t>(k)] = true;
  };
  auto close = [&](int32_t end) { lines.push_back({start, end - start, 0.0f, 0.0f}); };

  for (int32_t i = 0; i < n; ++i) {
    const RichGlyph& g = glyphs[static_cast<size_t>(i)];
    if (g.isLineBreak()) {
      close(i + 1);
      start = i + 1;
      width = 0.0f;
      lastSpace = -1;
      continue;
    }
    const float advance = Advance(g);
    // The test i > start lets a line keep its first glyph however narrow the width is; without it
    // a glyph that is too wide could leave an empty line before it.
    if (wrap && i > start && width + advance > wrapWidth + 1e-4f) {
      if (IsBreakSpace(g.character)) {
        dropped[static_cast<size_t>(i)] = true;
        dropTrailing(start, i - 1);
        close(i + 1);
        start = i + 1;
        width = 0.0f;
        lastSpace = -1;
        continue;
      }
      if (lastSpace >= start) {
        dropped[static_cast<size_t>(lastSpace)] = true;
        dropTrailing(start, lastSpace - 1);
        close(lastSpace + 1);
        start = lastSpace + 1;
        width = 0.0f;
        // The word begun after the space moves to the new line, so its width is counted again from
        // its glyphs.
        for (int32_t k = start; k < i; ++k)
          width += Advance(glyphs[static_cast<size_t>(k)]);
      } else {
        close(i);
        start = i;
        width = 0.0f;
      }
      lastSpace = -1;
    }
    if (IsBreakSpace(g.character)) lastSpace = i;
    width += advance;
  }
  // A final line break opens one more, empty line; an empty text has no lines at all.
  if (start < n || (n > 0 && glyphs.back().isLineBreak())) close(n);

  for (LineSpan& line : lines) {
    float biggest = 0.0f;
    for (int32_t k = line.first; k < line.first + line.count; ++k) {
      const RichGlyph& g = glyphs[static_cast<size_t>(k)];
      if (!dropped[static_cast<size_t>(k)]) line.width += Advance(g);
      // Dropped spaces still count towards the line's height, though not its width.
      biggest = std::max(biggest, g.size);
    }
    if (line.count == 0) biggest = n > 0 ? glyphs.back().size : emptyLineSize;
    line.height = kLineHeight * biggest;
  }
  if (droppedOut) *droppedOut = std::move(dropped);
  return lines;
}

Vector2 Measure(const std::vector<RichGlyph>& glyphs, float wrapWidth, float emptyLineSize) {
  Vector2 size;
  for (const LineSpan& line : BreakLines(glyphs, wrapWidth, emptyLineSize)) {
    size.x = std::max(size.x, line.width);
    size.y += line.height;
  }
  return size;
}

}  // namespace TextMetrics

namespace {

class Placer {
 public:
  Placer(TextInfo& info, const TextLayoutSettings& settings) : info_(info), settings_(settings) {}

  // Places the characters of line `l` from its left edge, for a line `width` wide.
  void Place(int32_t l, float width) {
    TextLineInfo& line = info_.lineInfo[static_cast<size_t>(l)];
    const Rect& r = settings_.rect;
    // The spare width is shared out by the fraction: a line of 40 in a width of 100 with a
    // fraction of 0.5 starts 30 from the left edge.
    const float x0 = r.xMin() + (r.width - width) * HorizontalFraction(settings_.alignment);
    float pen = 0.0f;
    for (int32_t k = line.firstCharacterIndex; k <= line.lastCharacterIndex; ++k) {
      TextCharacterInfo& c = info_.characterInfo[static_cast<size_t>(k)];
      c.bottomLeft = Vector2(x0 + pen, line.top - line.lineHeight);
      c.topRight = Vector2(x0 + pen + c.advance, line.top);
      pen += c.advance;
    }
  }

  // Hides what passes `limit` on line `l`; with `ellipsis`, makes room for "…" and shows
  // it in place of the first hidden character (or of the next line's first one).
  void Cut(int32_t l, float limit, bool ellipsis) {
    TextLineInfo& line = info_.lineInfo[static_cast<size_t>(l)];
    const int32_t end = line.lastCharacterIndex + 1;
    float ellipsisAdvance = 0.0f;
    if (ellipsis) {
      const int32_t probe = line.characterCount > 0 ? line.firstCharacterIndex : end;
      const float size = probe < info_.characterCount()
                             ? info_.characterInfo[static_cast<size_t>(probe)].pointSize
                             : settings_.fontSize;
      ellipsisAdvance = 0.5f * size;
    }
    float pen = 0.0f;
    int32_t k = line.firstCharacterIndex;
    for (; k < end; ++k) {
      const TextCharacterInfo& c = info_.characterInfo[static_cast<size_t>(k)];
      // Room for the ellipsis is reserved from the first character on. With a limit of 30,
      // characters of 5 and an ellipsis of 5, five characters stay and the ellipsis ends at
      // exactly 30.
      if (pen + c.advance + ellipsisAdvance > limit + kEpsilon) break;
      pen += c.advance;
    }
    for (int32_t j = k; j < end; ++j)
      Hide(j);
    int32_t target = -1;
    if (ellipsis) {
      // If the whole line fits beside the ellipsis, no character of its own is given up; the next
      // line's first record is borrowed and becomes this line's last.
      if (k < end) {
        target = k;
      } else if (end < info_.characterCount()) {
        target = end;
      }
    }
    if (target >= 0) {
      TextCharacterInfo& c = info_.characterInfo[static_cast<size_t>(target)];
      c.character = U'\u2026';
      c.advance = ellipsisAdvance;
      c.isVisible = true;
      c.isSprite = false;
      c.lineNumber = l;
      // The relocated character ends the line.
      if (target >= end)
        line.lastCharacterIndex = target,
        line.characterCount = target - line.firstCharacterIndex + 1;
      for (int32_t j = target + 1; j < end; ++j)
        info_.characterInfo[static_cast<size_t>(j)].advance = 0.0f;
    }
    // Hidden characters must lose their advance, because Place adds up the advances of the whole
    // range to find positions.
    for (int32_t j = k; j < end; ++j) {
      if (j != target) info_.characterInfo[static_cast<size_t>(j)].advance = 0.0f;
    }
    line.width = pen + (target >= 0 ? ellipsisAdvance : 0.0f);
    Place(l, line.width);
  }

  void Hide(int32_t k) {
    info_.characterInfo[static_cast<size_t>(k)].isVisible = false;
    // The smallest index is kept, since whole lines are hidden before earlier lines are cut.
    if (info_.firstOverflowCharacterIndex < 0 || k < info_.firstOverflowCharacterIndex) {
      info_.firstOverflowCharacterIndex = k;
    }
    info_.isTextOverflowing = true;
  }

 private:
  TextInfo& info_;
  const TextLayoutSettings& settings_;
};

}  // namespace

TextInfo LayOutText(const ParsedText& parsed, const TextLayoutSettings& settings) {
  TextInfo info;
  info.fontSize = settings.fontSize;
  const std::vector<RichGlyph>& glyphs = parsed.glyphs;
  const Rect& r = settings.rect;
  std::vector<bool> dropped;
  const std::vector<TextMetrics::LineSpan> lines =
      TextMetrics::BreakLines(glyphs, settings.wrap ? r.width : -1.0f, settings.fontSize, &dropped);

  info.characterInfo.resize(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const RichGlyph& g = glyphs[i];
    TextCharacterInfo& c = info.characterInfo[i];
    c.character = g.character;
    c.index = static_cast<int32_t>(i);
    c.pointSize = g.size;
    c.advance = dropped[i] ? 0.0f : TextMetrics::Advance(g);
    c.isVisible = !dropped[i] && !g.isLineBreak() && !IsBreakSpace(g.character);
    c.isSprite = g.isSprite;
    if (g.isSprite) {
      c.spriteAtlas = g.spriteAtlas;
      c.spriteName = g.spriteName;
      c.spriteIndex = g.spriteIndex;
    }
    c.linkIndex = g.link;
    c.bold = g.bold;
    c.italic = g.italic;
    c.underline = g.underline;
    c.color = g.color.value_or(settings.color);
  }

  float total = 0.0f;
  for (const TextMetrics::LineSpan& s : lines)
    total += s.height;
  float y = r.yMax() - (r.height - total) * VerticalFractionFromTop(settings.alignment);
  Placer placer(info, settings);
  for (size_t l = 0; l < lines.size(); ++l) {
    const TextMetrics::LineSpan& s = lines[l];
    TextLineInfo line;
    line.firstCharacterIndex = s.first;
    line.characterCount = s.count;
    line.lastCharacterIndex = s.first + s.count - 1;
    line.width = s.width;
    line.lineHeight = s.height;
    line.top = y;
    y -= s.height;
    for (int32_t k = s.first; k < s.first + s.count; ++k)
      info.characterInfo[static_cast<size_t>(k)].lineNumber = static_cast<int32_t>(l);
    info.lineInfo.push_back(line);
    placer.Place(static_cast<int32_t>(l), s.width);
  }

  float widest = 0.0f;
  for (const TextLineInfo& line : info.lineInfo)
    widest = std::max(widest, line.width);
  if (settings.overflow == TextOverflowMode::Overflow) {
    info.isTextOverflowing = total > r.height + kEpsilon || widest > r.width + kEpsilon;
  } else {
    const bool ellipsis = settings.overflow == TextOverflowMode::Ellipsis;
    int32_t shown = 0;
    float height = 0.0f;
    for (const TextLineInfo& line : info.lineInfo) {
      // Lines count as shown while they fit whole, from the first one on; a first line that is too
      // tall leaves none.
      if (height + line.lineHeight > r.height + kEpsilon) break;
      height += line.lineHeight;
      ++shown;
    }
    for (int32_t l = shown; l < info.lineCount(); ++l) {
      TextLineInfo& line = info.lineInfo[static_cast<size_t>(l)];
      line.isVisible = false;
      for (int32_t k = line.firstCharacterIndex; k <= line.lastCharacterIndex; ++k)
        placer.Hide(k);
    }
    for (int32_t l = 0; l < shown; ++l) {
      const TextLineInfo& line = info.lineInfo[static_cast<size_t>(l)];
      // With an ellipsis the last shown line is cut even when it fits, to mark that more text
      // follows.
      const bool lastShownOfMore = l == shown - 1 && shown < info.lineCount();
      if (line.width > r.width + kEpsilon || (ellipsis && lastShownOfMore)) {
        placer.Cut(l, r.width, ellipsis);
      }
    }
  }

  // Ranges are copied unchanged and may cover hidden characters.
  for (const RichLink& link : parsed.links) {
    info.linkInfo.push_back(
        TextLinkInfo{link.id, link.text, link.firstCharacterIndex, link.length});
  }
  return info;
}

}  // namespace engine
