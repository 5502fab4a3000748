#pragma once

#include <functional>

#include "engine/math/Color.h"

namespace Quorvanta::Electrical {

// The theme colours the wiring-diagram look-ups use. The UI shell installs the provider
// once its theme is loaded; the look-ups run lazily, on a diagram's first query, so they
// see the loaded theme.
class DiagramTheme {
 public:
  // The "Highlight 2" theme colour; white until a provider is installed.
  static engine::Color Highlight2();
  static void SetHighlight2Provider(std::function<engine::Color()> provider);
};

}  // namespace Quorvanta::Electrical
