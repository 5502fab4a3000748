/*
 * Reads and writes an overlay's placement and colour as named property entries of its record. The
 * getters fall back to a default when an entry is not found, so a record without them can still be
 * placed. Of the setters only hexColor also updates the bound view; after a placement change the
 * caller must place the view again, as OverlayElementView's setters do.
 */
#include "resource_ui/elements/image/OverlayElementData.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/ColorUtility.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
constexpr const char* kPosition = "overlayPosition";
constexpr const char* kSize = "overlaySize";
constexpr const char* kRotation = "overlayRotation";
constexpr const char* kColor = "color";

// At least one square per side; a side that is no number is one square.
float Side(float value) {
  // -3 and 0.4 become 1, while 2.5 stays 2.5: sides are not rounded to whole squares.
  return std::isnan(value) ? 1.0f : std::max(1.0f, value);
}
}  // namespace

engine::Vector2 OverlayElementData::overlayPosition() const {
  auto entry = GetPropertyData<Vector2PropertyData>(kPosition);
  return entry ? entry->data : engine::Vector2(0.0f, 0.0f);
}

void OverlayElementData::overlayPosition(engine::Vector2 value) {
  SetPropertyData(std::make_shared<Vector2PropertyData>(kPosition, value));
}

engine::Vector2 OverlayElementData::overlaySize() const {
  auto entry = GetPropertyData<Vector2PropertyData>(kSize);
  if (!entry) return {kDefaultSide, kDefaultSide};
  // Limited on reading too, for an entry that did not come through the setter: (0, 7) reads as (1,
  // 7).
  return {Side(entry->data.x), Side(entry->data.y)};
}

void OverlayElementData::overlaySize(engine::Vector2 value) {
  SetPropertyData(
      std::make_shared<Vector2PropertyData>(kSize, engine::Vector2(Side(value.x), Side(value.y))));
}

float OverlayElementData::overlayRotation() const {
  auto entry = GetPropertyData<FloatPropertyData>(kRotation);
  return entry ? entry->data : 0.0f;
}

void OverlayElementData::overlayRotation(float value) {
  SetPropertyData(std::make_shared<FloatPropertyData>(kRotation, value));
}

engine::Color OverlayElementData::color() const {
  auto parsed = engine::ColorUtility::TryParseHtmlString(hexColor());
  return parsed ? *parsed : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

std::string OverlayElementData::hexColor() const {
  auto entry = GetPropertyData<StringPropertyData>(kColor);
  // An entry can exist without text; that also reads as empty.
  return entry && entry->data ? *entry->data : std::string();
}

void OverlayElementData::hexColor(const std::string& text) {
  SetPropertyData(std::make_shared<StringPropertyData>(kColor, text));
  // The colour is parsed back from the stored text, so a text that is no colour shows white but
  // stays as entered.
  if (OverlayElementView* view = overlayView()) view->SetColor(color());
}

OverlayElementView* OverlayElementData::overlayView() const {
  return dynamic_cast<OverlayElementView*>(resourceElement.get());
}

}  // namespace Quorvanta::UI::ResourceUI
