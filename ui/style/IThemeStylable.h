#pragma once

namespace Quorvanta::UI {

// A graphic coloured from the theme: takes the current theme colour, fading over
// `tweenDuration` seconds after `delay` seconds.
class IThemeStylable {
 public:
  virtual ~IThemeStylable() = default;
  virtual void Style(float tweenDuration, float delay) = 0;
};

}  // namespace Quorvanta::UI
