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
  SetAllDirty();
}

Rect Text::LocalRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

ParsedText Text::Parse(std::string_view text, float size) const {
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
  const int32_t steps = static_cast<int32_t>(std::floor((high - low) / kAutoSizeStep + 1e-6));
  auto sizeAt = [&](int32_t k) {
    return static_cast<float>(std::round((low + kAutoSizeStep * k) * 100.0) / 100.0);
  };
  const float wrapWidth = enableWordWrapping ? rect.width : -1.0f;
  auto fits = [&](int32_t k) {
    const float size = sizeAt(k);
    const Vector2 m = TextMetrics::Measure(Parse(text_, size).glyphs, wrapWidth, size);
    return m.y <= rect.height + kFitEpsilon && m.x <= rect.width + kFitEpsilon;
  };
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
  SizeKey key{text_,    fontSizeMin, fontSizeMax, enableWordWrapping,
              richText, fontStyle,   rect.size(), TextStyleSheet::Default().version()};
  if (!sized_ || !(key == sizeKey_)) {
    sizeKey_ = std::move(key);
    autoSize_ = PickAutoSize(rect);
    sized_ = true;
  }
  return autoSize_;
}

const ParsedText& Text::Parsed() const {
  const float size = UsedSize();
  const uint64_t sheet = TextStyleSheet::Default().version();
  const ParseKey& k = parseKey_;
  if (!parsed_ || k.size != size || k.rich != richText || k.style != fontStyle ||
      k.sheetVersion != sheet || k.text != text_) {
    parseKey_ = ParseKey{text_, size, richText, fontStyle, sheet};
    parsedText_ = Parse(text_, parseKey_.size);
    unwrappedWidth_ = TextMetrics::Measure(parsedText_.glyphs, -1.0f, parseKey_.size).x;
    parsed_ = true;
    heightKnown_ = false;
  }
  return parsedText_;
}

float Text::fontSize() const {
  return UsedSize();
}

const TextInfo& Text::textInfo() const {
  const ParsedText& parsed = Parsed();
  PlaceKey key{parseKey_, alignment, enableWordWrapping, overflowMode, LocalRect(), color()};
  if (!placed_ || !(key == placeKey_)) {
    placeKey_ = std::move(key);
    TextLayoutSettings settings;
    settings.rect = placeKey_.rect;
    settings.wrap = enableWordWrapping;
    settings.overflow = overflowMode;
    settings.alignment = alignment;
    settings.color = placeKey_.color;
    settings.fontSize = parseKey_.size;
    info_ = LayOutText(parsed, settings);
    placed_ = true;
  }
  return info_;
}

void Text::ForceMeshUpdate() const {
  sized_ = parsed_ = placed_ = false;
  textInfo();
}

std::string Text::GetParsedText() const {
  return Parsed().plainText();
}

float Text::preferredWidth() const {
  Parsed();
  return unwrappedWidth_;
}

float Text::preferredHeight() const {
  const ParsedText& parsed = Parsed();
  const float width = enableWordWrapping ? LocalRect().width : -1.0f;
  if (!heightKnown_ || heightWidth_ != width) {
    height_ = TextMetrics::Measure(parsed.glyphs, width, parseKey_.size).y;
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
  const TextInfo& info = textInfo();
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
