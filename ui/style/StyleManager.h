#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "ui/style/IThemeStylable.h"
#include "ui/style/StyleColor.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace Quorvanta::UI {

// The current theme: fourteen named colours, read on first use from the text resource
// "quorvantaStyle", overridable by the custom properties of a CSS sheet. Themed graphics
// register here and fade to the new colours when the theme changes.
class StyleManager {
 public:
  StyleManager() = delete;

  static constexpr const char* kStyleResource = "quorvantaStyle";
  // How long registered graphics take to fade to a changed theme.
  static constexpr float kRestyleSeconds = 2.0f;

  // One theme entry, also the element of the theme file.
  class StyleManagerColor {
   public:
    StyleManagerColor() = default;
    StyleManagerColor(std::string idValue, std::string colorHexValue)
        : id(std::move(idValue)), colorHex(std::move(colorHexValue)) {}
    StyleManagerColor(std::string idValue, const engine::Color& value);

    std::string id;
    // Six or eight hexadecimal digits (red, green, blue, optionally alpha), no "#".
    std::string colorHex = "FFFFFFFF";

    // Six digits read as opaque, eight with their alpha; under six, transparent black.
    engine::Color color() const;
    // Clamped to 0..1 per channel, truncated to bytes, written as eight upper-case digits.
    void color(const engine::Color& value);
  };

  // A registered themed graphic: the component (to drop it once destroyed) and its
  // theme interface.
  struct Registered {
    engine::Ref<engine::Component> component;
    IThemeStylable* stylable = nullptr;
  };

  static std::vector<StyleManagerColor>& currentStyle();
  static std::vector<Registered>& components();

  // The first entry's colour; opaque black when the theme lacks the id.
  static engine::Color GetColor(std::string_view id);
  // "#" and the entry's digits as stored; "#000000" when the theme lacks the id.
  static std::string GetColorHex(std::string_view id);
  // Replaces the theme with the parsed theme text (a JSON array of {"id", "colorHex"}).
  // A text that does not parse leaves the theme empty and is logged.
  static void SetCurrentStyle(std::string_view json);
  // Registers the object's first themed graphic unless it is registered.
  static void RegisterComponent(engine::SceneObject* object);
  static void DeregisterComponent(IThemeStylable* stylable);
  // Every registered graphic restyles over 2 s, without delay.
  static void Style();
  // Applies the colour overrides of a CSS sheet ("--primary-1: #1A2B3C;"), then Style().
  static void ConvertCSSToStyle(std::string_view css);
  // Updates the entry of the same id (through the colour write rule) or appends it.
  static void AddUpdateStyleColor(const StyleManagerColor& entry);

  static StyleColor black() { return StyleColor("Black"); }
  static StyleColor white() { return StyleColor("White"); }
  static StyleColor grey() { return StyleColor("Grey"); }
  static StyleColor background() { return StyleColor("Background"); }
  static StyleColor darkText() { return StyleColor("Dark Text"); }
  static StyleColor lightText() { return StyleColor("Light Text"); }
  static StyleColor primary1() { return StyleColor("Primary 1"); }
  static StyleColor primary2() { return StyleColor("Primary 2"); }
  static StyleColor primary3() { return StyleColor("Primary 3"); }
  static StyleColor primary4() { return StyleColor("Primary 4"); }
  static StyleColor primaryDark() { return StyleColor("Primary Dark"); }
  static StyleColor highlight1() { return StyleColor("Highlight 1"); }
  static StyleColor highlight2() { return StyleColor("Highlight 2"); }
  static StyleColor highlight3() { return StyleColor("Highlight 3"); }

  // The fourteen colour ids with the CSS names that override them, in theme order.
  struct ThemeName {
    const char* id;
    const char* cssName;
  };
  static const std::vector<ThemeName>& themeNames();
};

// The StyleColor operations as free functions.
namespace StyleManagerExtensions {
inline engine::Color GetColor(const StyleColor& color) {
  return color.GetColor();
}
inline std::string GetColorHex(const StyleColor& color) {
  return color.GetColorHex();
}
}  // namespace StyleManagerExtensions

}  // namespace Quorvanta::UI
