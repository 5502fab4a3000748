/*
 * Connects a label's text and settings to the parser and the layout code, and remembers results
 * instead of glyphs. Reads drive the work: the auto-size, preferred-size and overflow reads build
 * a key from the current settings and parse and measure again only when it differs from the kept
 * one. The keys build on each other: the placement key holds the parse key, whose size comes from
 * UsedSize and so may start an auto-size search. Because the caches are mutable, const getters
 * write to the object.
 */
#include "engine/ui/text/Text.h"

#include <cmath>

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "engine/ui/text/TextStyleSheet.h"

namespace engine {

namespace {
constexpr float kFitEpsilon = 1e-3f;
constexpr double kAutoSizeStep = 0.05;
}  // namespace

// Copies the settings and the text but not the caches, which start empty, so the copy measures for
// itself. A new setting has to be added to this list by hand.
Text::Text(const Text& other)
    : Graphic(other),
      ILayoutElement(other),
      font(other.font),
      enableAutoSizing(other.enableAutoSizing),
      fontSizeMin(other.fontSizeMin),
      fontSizeMax(other.fontSizeMax),
      alignment(other.alignment),
      enableWordWrapping(other.enableWordWrapping),
      overflowMode(other.overflowMode),
      richText(other.richText),
      fontStyle(other.fontStyle),
      text_(other.text_),
      fontSize_(other.fontSize_) {}

void Text::text(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  ++textVersion_;
  SetAllDirty();
}

Rect Text::LocalRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

ParsedText Text::Parse(std::string_view text, float size) const {
  // The styles option stays null, which selects the default sheet; this is why the keys carry that
  // sheet's version.
  RichTextOptions options;
  options.baseSize = size;
  options.richText = richText;
  options.bold = HasStyle(fontStyle, FontStyles::Bold);
  options.italic = HasStyle(fontStyle, FontStyles::Italic);
  options.underline = HasStyle(fontStyle, FontStyles::Underline);
  return ParseRichText(text, options);
}

float Text::PickAutoSize(const Rect& rect) const {
  const double low = fontSizeMin;
  const double high = fontSizeMax;
  if (high <= low) return fontSizeMin;
  // The defaults 18 and 72 give 54 / 0.05 = 1080 steps. The small addition stops a quotient just
  // under a whole number from losing the last step.
  const int32_t steps = static_cast<int32_t>(std::floor((high - low) / kAutoSizeStep + 1e-6));
  auto sizeAt = [&](int32_t k) {
    return static_cast<float>(std::round((low + kAutoSizeStep * k) * 100.0) / 100.0);
  };
  const float wrapWidth = enableWordWrapping ? rect.width : -1.0f;
  auto fits = [&](int32_t k) {
    const float size = sizeAt(k);
    // The text is parsed anew for each size, since sizes such as 50% or 2em in the tags depend on
    // the base.
    const Vector2 m = TextMetrics::Measure(Parse(text_, size).glyphs, wrapWidth, size);
    return m.y <= rect.height + kFitEpsilon && m.x <= rect.width + kFitEpsilon;
  };
  // Testing both ends first sets up the search: lo fits and hi does not, and each halving keeps
  // that. It takes for granted that a text which fits at one size fits at smaller ones.
  if (fits(steps)) return sizeAt(steps);
  if (!fits(0)) return fontSizeMin;
  int32_t lo = 0;      // fits
  int32_t hi = steps;  // does not fit
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return sizeAt(lo);
}

float Text::UsedSize() const {
  if (!enableAutoSizing) return fontSize_;
  const Rect rect = LocalRect();
  // The rectangle's size is part of the key but not its position, so moving a label does not
  // repeat the search.
  SizeKey key{textVersion_, fontSizeMin, fontSizeMax, enableWordWrapping,
              richText,     fontStyle,   rect.size(), TextStyleSheet::Default().version()};
  if (!sized_ || !(key == sizeKey_)) {
    sizeKey_ = key;
    autoSize_ = PickAutoSize(rect);
    sized_ = true;
  }
  return autoSize_;
}

Text::ParseKey Text::CurrentParseKey() const {
  return ParseKey{textVersion_, UsedSize(), richText, fontStyle,
                  TextStyleSheet::Default().version()};
}

void Text::Measure() const {
  const ParseKey key = CurrentParseKey();
  if (measured_ && key == parseKey_) return;
  parseKey_ = key;
  unwrappedWidth_ = TextMetrics::Measure(Parse(text_, key.size).glyphs, -1.0f, key.size).x;
  measured_ = true;
  heightKnown_ = false;
}

float Text::fontSize() const {
  return UsedSize();
}

Text::PlaceKey Text::CurrentPlaceKey() const {
  return PlaceKey{CurrentParseKey(), alignment,   enableWordWrapping,
                  overflowMode,      LocalRect(), color()};
}

TextInfo Text::Place(const ParsedText& parsed, const PlaceKey& key) const {
  TextLayoutSettings settings;
  settings.rect = key.rect;
  settings.wrap = key.wrap;
  settings.overflow = key.overflow;
  settings.alignment = key.alignment;
  settings.color = key.color;
  settings.fontSize = key.parse.size;
  TextInfo info = LayOutText(parsed, settings);
  placeKey_ = key;
  placement_ = PlaceSummary{info.isTextOverflowing, info.firstOverflowCharacterIndex};
  placed_ = true;
  return info;
}

TextInfo Text::textInfo() const {
  const PlaceKey key = CurrentPlaceKey();
  return Place(Parse(text_, key.parse.size), key);
}

const Text::PlaceSummary& Text::Placement() const {
  const PlaceKey key = CurrentPlaceKey();
  if (!placed_ || !(key == placeKey_)) Place(Parse(text_, key.parse.size), key);
  return placement_;
}

void Text::ForceMeshUpdate() const {
  sized_ = measured_ = placed_ = false;
  heightKnown_ = false;
}

std::string Text::GetParsedText() const {
  return Parse(text_, UsedSize()).plainText();
}

float Text::preferredWidth() const {
  Measure();
  return unwrappedWidth_;
}

float Text::preferredHeight() const {
  // Must come first: it refreshes parseKey_, whose size is used below, and clears heightKnown_
  // when the parse has changed.
  Measure();
  const float width = enableWordWrapping ? LocalRect().width : -1.0f;
  if (!heightKnown_ || heightWidth_ != width) {
    height_ = TextMetrics::Measure(Parse(text_, parseKey_.size).glyphs, width, parseKey_.size).y;
    heightWidth_ = width;
    heightKnown_ = true;
  }
  return height_;
}

Vector2 Text::GetPreferredValues() const {
  return Vector2(preferredWidth(), preferredHeight());
}

Vector2 Text::GetPreferredValues(std::string_view text) const {
  return GetPreferredValues(text, enableWordWrapping ? LocalRect().width : -1.0f);
}

Vector2 Text::GetPreferredValues(std::string_view text, float width) const {
  const float size = fontSize();
  const ParsedText parsed = Parse(text, size);
  // The width is the unwrapped one whatever wrapping width is passed; that affects the height
  // alone.
  return Vector2(TextMetrics::Measure(parsed.glyphs, -1.0f, size).x,
                 TextMetrics::Measure(parsed.glyphs, width, size).y);
}

int32_t Text::GetLinkIndex(const Vector2& screenPoint) const {
  const Canvas* c = canvas();
  return GetLinkIndex(screenPoint, c ? c->eventCamera() : nullptr);
}

int32_t Text::GetLinkIndex(const Vector2& screenPoint, const Camera* camera) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return -1;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) {
    return -1;
  }
  // Lays the text out once for this query. The first link, in the order of info.linkInfo, with a
  // visible character under the point wins; box edges count as inside.
  const TextInfo info = textInfo();
  for (int32_t i = 0; i < info.linkCount(); ++i) {
    const TextLinkInfo& link = info.linkInfo[static_cast<size_t>(i)];
    for (int32_t k = link.linkTextfirstCharacterIndex;
         k < link.linkTextfirstCharacterIndex + link.linkTextLength; ++k) {
      const TextCharacterInfo& ch = info.characterInfo[static_cast<size_t>(k)];
      if (!ch.isVisible) continue;
      if (local.x >= ch.bottomLeft.x && local.x <= ch.topRight.x && local.y >= ch.bottomLeft.y &&
          local.y <= ch.topRight.y) {
        return i;
      }
    }
  }
  return -1;
}

}  // namespace engine
