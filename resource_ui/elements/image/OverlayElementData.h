#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class OverlayElementView;

// The record of an item drawn over an image element: corner, size and content rotation in
// grid squares and degrees, and its colour as entered.
class OverlayElementData : public UIData {
 public:
  using UIData::Draw;
  using UIData::UIData;

  static constexpr float kDefaultSide = 5.0f;

  // "overlayPosition", (0, 0) when absent.
  engine::Vector2 overlayPosition() const;
  void overlayPosition(engine::Vector2 value);
  // "overlaySize", 5 x 5 when absent; each side reads and is stored at least 1.
  engine::Vector2 overlaySize() const;
  void overlaySize(engine::Vector2 value);
  // "overlayRotation" in degrees, 0 when absent.
  float overlayRotation() const;
  void overlayRotation(float value);

  // "color" as an HTML colour; white when absent or not a colour.
  engine::Color color() const;
  // The stored text, or empty.
  std::string hexColor() const;
  // Stores the text as entered, then colours the view with the parsed colour.
  void hexColor(const std::string& text);

  // The bound view as an overlay view, or null.
  OverlayElementView* overlayView() const;
};

}  // namespace Quorvanta::UI::ResourceUI
