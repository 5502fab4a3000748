#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Quorvanta::UI {

// A reference to a theme colour by its id ("Primary 1"); its value is looked up in the
// current theme at every read.
class StyleColor {
 public:
  StyleColor() = default;
  explicit StyleColor(std::string id) : colorId(std::move(id)) {}

  std::string colorId;

  engine::Color GetColor() const;
  // "#" and the stored digits; "#000000" when the theme lacks the id.
  std::string GetColorHex() const;

  bool operator==(const StyleColor&) const = default;
};

}  // namespace Quorvanta::UI
