#pragma once

#include "resource_ui/elements/image/OverlayElementData.h"

namespace Quorvanta::UI::ResourceUI {

// A short label on a picture: the record's label, in its colour, turned by quarter turns.
class TextOverlayElementData : public OverlayElementData {
 public:
  using OverlayElementData::OverlayElementData;
  using UIData::Draw;
  void Draw() override;
};

// The base record of the glyph overlays; only the diagrams' icon kinds are drawn.
class IconOverlayElementData : public OverlayElementData {
 public:
  using OverlayElementData::OverlayElementData;
  using UIData::Draw;
};

// A picture rectangle on a picture; its rotation is its own "rotation" entry.
class SpriteOverlayElementData : public OverlayElementData {
 public:
  using OverlayElementData::OverlayElementData;
  using UIData::Draw;
  static constexpr const char* kUrl = "url";
  static constexpr const char* kRotation = "rotation";

  // "url", empty when absent. Setting stores it and reloads a drawn view's picture.
  std::string url() const;
  void url(const std::string& value);
  // "rotation" in degrees, 0 when absent.
  float rotation() const;
  void rotation(float value);

  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
