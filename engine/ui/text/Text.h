#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {

class Camera;

enum class FontStyles : int32_t { Normal = 0, Bold = 1, Italic = 2, Underline = 4 };
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
  return static_cast<FontStyles>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasStyle(FontStyles styles, FontStyles style) {
  return (static_cast<int32_t>(styles) & static_cast<int32_t>(style)) != 0;
}

// A text label with rich text, laid out by the deterministic metrics of TextMetrics.
// As a layout element it reports its preferred width (the widest line, unwrapped) and
// height (lines after wrapping to its rectangle's width when wrapping is on, times their
// heights). Auto-size picks the largest size in steps of 0.05 from fontSizeMin to
// fontSizeMax at which the text fits the rectangle (fontSizeMin when none does).
// The parse and the placement of the characters are made when read and not kept: a label
// keeps its text and a few sizes, never an object per character, so a long text costs a
// small multiple of itself.
class Text : public Graphic, public ILayoutElement {
 public:
  static constexpr const char* kDefaultFont = "Fonts & Materials/Default UI Font";

  Text() = default;
  Text(const Text& other);
  QV_CLONEABLE(Text)

  const std::string& text() const { return text_; }
  void text(std::string value);
  void SetText(std::string value) { text(std::move(value)); }

  std::string font = kDefaultFont;  // by resource path; the metrics do not depend on it
  // The size laid out with: the auto-size result when auto-sizing, else the set size.
  float fontSize() const;
  void fontSize(float value) { fontSize_ = value; }
  bool enableAutoSizing = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enableWordWrapping = true;
  TextOverflowMode overflowMode = TextOverflowMode::Overflow;
  bool richText = true;
  FontStyles fontStyle = FontStyles::Normal;

  // The parsed text laid out in the rectangle, made afresh on each call.
  TextInfo textInfo() const;
  // Forgets the kept sizes, so the next read measures again.
  void ForceMeshUpdate() const;
  // The text without its tags.
  std::string GetParsedText() const;
  bool isTextOverflowing() const { return Placement().overflowing; }
  int32_t firstOverflowCharacterIndex() const { return Placement().firstOverflow; }

  // Preferred size of this text, or of another text with this label's settings, for a
  // wrapping width (-1 for none, else the rectangle's when wrapping is on).
  Vector2 GetPreferredValues() const;
  Vector2 GetPreferredValues(std::string_view text) const;
  Vector2 GetPreferredValues(std::string_view text, float width) const;

  // The link under a screen point, or -1; the canvas's event camera by default.
  int32_t GetLinkIndex(const Vector2& screenPoint) const;
  int32_t GetLinkIndex(const Vector2& screenPoint, const Camera* camera) const;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }
  int32_t layoutPriority() const override { return 0; }

 private:
  // What the parse depends on; the text by its change count, so that no key holds a copy.
  struct ParseKey {
    uint64_t textVersion = 0;
    float size = 0.0f;
    bool rich = true;
    FontStyles style = FontStyles::Normal;
    uint64_t sheetVersion = 0;
    bool operator==(const ParseKey&) const = default;
  };
  // What the placement of the characters depends on besides the parse.
  struct PlaceKey {
    ParseKey parse;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    TextOverflowMode overflow = TextOverflowMode::Overflow;
    Rect rect;
    Color color;
    bool operator==(const PlaceKey&) const = default;
  };

 public:
  // What its drawn characters depend on besides its colour, tint and pose: a text whose
  // key is unchanged lays out the same characters in the same font file.
  struct DrawKey {
    PlaceKey place;
    std::string font;
  };
  DrawKey drawKey() const { return DrawKey{CurrentPlaceKey(), font}; }
  bool Draws(const DrawKey& key) const {
    return key.font == font && key.place == CurrentPlaceKey();
  }

 private:
  // What the auto-size result depends on.
  struct SizeKey {
    uint64_t textVersion = 0;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    bool wrap = true;
    bool rich = true;
    FontStyles style = FontStyles::Normal;
    Vector2 rectSize;
    uint64_t sheetVersion = 0;
    bool operator==(const SizeKey&) const = default;
  };
  // What is kept of the last placement.
  struct PlaceSummary {
    bool overflowing = false;
    int32_t firstOverflow = -1;
  };
  Rect LocalRect() const;
  ParsedText Parse(std::string_view text, float size) const;
  float PickAutoSize(const Rect& rect) const;
  float UsedSize() const;
  ParseKey CurrentParseKey() const;
  // Brings the kept unwrapped width up to date.
  void Measure() const;
  TextInfo Place(const ParsedText& parsed, const PlaceKey& key) const;
  PlaceKey CurrentPlaceKey() const;
  const PlaceSummary& Placement() const;

  std::string text_;
  uint64_t textVersion_ = 0;
  float fontSize_ = 36.0f;
  mutable bool sized_ = false;
  mutable SizeKey sizeKey_;
  mutable float autoSize_ = 0.0f;
  mutable bool measured_ = false;
  mutable ParseKey parseKey_;
  mutable float unwrappedWidth_ = 0.0f;
  mutable bool heightKnown_ = false;
  mutable float heightWidth_ = 0.0f;  // the wrapping width the height was measured at
  mutable float height_ = 0.0f;
  mutable bool placed_ = false;
  mutable PlaceKey placeKey_;
  mutable PlaceSummary placement_;
};

}  // namespace engine
