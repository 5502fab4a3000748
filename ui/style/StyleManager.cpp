/*
 * Holds the theme, a list of colour ids with hexadecimal digits, and the graphics coloured from
 * it, separately for each world. The shipped theme is loaded on first access through Loaded,
 * unless SetCurrentStyle has supplied one before. Colours are looked up by id at each read, so
 * changing an entry does not repaint graphics by itself; Style does that by calling each
 * registered component. ConvertCSSToStyle runs the whole path: it parses declarations, updates
 * entries and then restyles once.
 */
#include "ui/style/StyleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/ColorUtility.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Resources.h"

namespace Quorvanta::UI {

namespace {

struct Theme {
  bool loaded = false;
  std::vector<StyleManager::StyleManagerColor> style;
  std::vector<StyleManager::Registered> components;
};
engine::PerWorld<Theme> theme;

// The theme, read from the shipped resource on first use.
Theme& Loaded() {
  Theme& state = theme.Get();
  if (!state.loaded) {
    // Set before reading, so a failed read is logged once and not retried.
    state.loaded = true;
    std::string error;
    if (const auto text = engine::Resources::LoadText(StyleManager::kStyleResource, &error)) {
      StyleManager::SetCurrentStyle(*text);
    } else {
      engine::Log::ErrorFormat("The theme could not be read: {0}", error);
    }
  }
  return state;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // a stray character reads as 0
}

// Needs two characters from `at` on: "3F" gives 3 * 16 + 15 = 63, so 63 / 255.
float Byte(const std::string& text, size_t at) {
  return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.0f;
}

// The first entry wins when an id occurs twice. The pointer goes stale once the style list is
// changed, so use it at once.
const StyleManager::StyleManagerColor* Find(std::string_view id) {
  for (const auto& entry : Loaded().style) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The pieces of `text` between any of the separator characters, empty ones included.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators) {
  // Starts with one empty piece, so the result is never empty and back() is valid.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A CSS number; text that does not read gives 0.
float CssNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof skips leading blanks and stops at the first character that is not part of the number,
  // so " 0.5" after a comma reads well.
  const float value = std::strtof(begin, &end);
  return end == begin || !std::isfinite(value) ? 0.0f : value;
}

// The colour of one declaration: "#" colours, rgba() colours, else white. Nullopt when a
// "#" colour does not parse.
std::optional<engine::Color> DeclarationColor(const std::string& piece) {
  if (piece.find('#') != std::string::npos) {
    // "black:#111111;" splits into "black:", "111111" and "", so the digits are piece 1.
    const auto parts = SplitAny(piece, "#;");
    const std::string digits = parts.size() > 1 ? parts[1] : std::string();
    return engine::ColorUtility::TryParseHtmlString("#" + digits);
  }
  if (piece.find("rgba") != std::string::npos) {
    const auto parts = SplitAny(piece, "()");
    const auto numbers = SplitAny(parts.size() > 1 ? parts[1] : std::string(), ",");
    // Numbers missing from the declaration stay 0, alpha included.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 4 && i < numbers.size(); ++i)
      values[i] = CssNumber(numbers[i]);
    // CSS gives the colour channels as 0 to 255 but alpha as 0 to 1, so alpha is not divided.
    return engine::Color(values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3]);
  }
  return engine::Color::white;
}

}  // namespace

StyleManager::StyleManagerColor::StyleManagerColor(std::string idValue, const engine::Color& value)
    : id(std::move(idValue)) {
  color(value);
}

engine::Color StyleManager::StyleManagerColor::color() const {
  // Too few digits for three channels read as fully transparent black, unlike an unknown id, which
  // GetColor reports as opaque black.
  if (colorHex.size() < 6) return engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  // Alpha counts only with exactly eight digits: "FF800080" has alpha 128 / 255, while "FF8000" is
  // opaque.
  const float alpha = colorHex.size() == 8 ? Byte(colorHex, 6) : 1.0f;
  return engine::Color(Byte(colorHex, 0), Byte(colorHex, 2), Byte(colorHex, 4), alpha);
}

void StyleManager::StyleManagerColor::color(const engine::Color& value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (float channel : {value.r, value.g, value.b, value.a}) {
    // NaN is handled apart because clamp lets it through and converting it to int is undefined.
    const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    // Truncates: 0.5 gives 127.5, then 127, written "7F".
    const int byte = static_cast<int>(clamped * 255.0f);
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  colorHex = text;
}

// Pairs the id used in the theme with the CSS variable name without its dashes; ConvertCSSToStyle
// ignores names not listed here.
const std::vector<StyleManager::ThemeName>& StyleManager::themeNames() {
  static const std::vector<ThemeName> names = {
      {"Black", "black"},
      {"White", "white"},
      {"Grey", "grey"},
      {"Background", "background"},
      {"Dark Text", "dark-text"},
      {"Light Text", "light-text"},
      {"Primary 1", "primary-1"},
      {"Primary 2", "primary-2"},
      {"Primary 3", "primary-3"},
      {"Primary 4", "primary-4"},
      {"Primary Dark", "primary-dark"},
      {"Highlight 1", "highlight-1"},
      {"Highlight 2", "highlight-2"},
      {"Highlight 3", "highlight-3"},
  };
  return names;
}

std::vector<StyleManager::StyleManagerColor>& StyleManager::currentStyle() {
  return Loaded().style;
}

std::vector<StyleManager::Registered>& StyleManager::components() {
  auto& list = Loaded().components;
  // Drops entries whose component is gone before handing out the list, as their plain stylable
  // pointers must not be used.
  std::erase_if(list, [](const Registered& r) { return r.component.get() == nullptr; });
  return list;
}

engine::Color StyleManager::GetColor(std::string_view id) {
  const StyleManagerColor* entry = Find(id);
  return entry ? entry->color() : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

std::string StyleManager::GetColorHex(std::string_view id) {
  const StyleManagerColor* entry = Find(id);
  return entry ? "#" + entry->colorHex : std::string("#000000");
}

void StyleManager::SetCurrentStyle(std::string_view json) {
  Theme& state = theme.Get();
  // Keeps Loaded from replacing this theme with the shipped one later.
  state.loaded = true;
  // Cleared before parsing, so text that is not an array leaves the theme empty.
  state.style.clear();
  // With exceptions off, malformed text gives a discarded value, which the array test below
  // catches.
  const auto document = nlohmann::json::parse(json, nullptr, false);
  if (!document.is_array()) {
    engine::Log::Error("The theme text is not a JSON array of colours");
    return;
  }
  for (const auto& item : document) {
    if (!item.is_object()) continue;
    StyleManagerColor entry;
    // An object lacking a string id or colorHex is still added, with that field at its default.
    if (auto id = item.find("id"); id != item.end() && id->is_string()) entry.id = *id;
    if (auto hex = item.find("colorHex"); hex != item.end() && hex->is_string())
      entry.colorHex = *hex;
    state.style.push_back(std::move(entry));
  }
}

void StyleManager::RegisterComponent(engine::SceneObject* object) {
  if (object == nullptr) return;
  for (engine::Component* component : object->GetComponents<engine::Component>()) {
    auto* stylable = dynamic_cast<IThemeStylable*>(component);
    if (stylable == nullptr) continue;
    auto& list = components();
    const bool known = std::any_of(list.begin(), list.end(), [stylable](const Registered& r) {
      return r.stylable == stylable;
    });
    if (!known) list.push_back({engine::Ref<engine::Component>(component), stylable});
    // Stops at the first stylable component, so one call registers at most one per object.
    return;
  }
}

void StyleManager::DeregisterComponent(IThemeStylable* stylable) {
  std::erase_if(Loaded().components,
                [stylable](const Registered& r) { return r.stylable == stylable; });
}

void StyleManager::Style() {
  // A graphic may deregister while restyling: iterate a snapshot.
  const std::vector<Registered> snapshot = components();
  for (const Registered& r : snapshot) {
    // Checked again because an earlier Style call in this loop may have destroyed this component.
    if (r.component.get() != nullptr) r.stylable->Style(kRestyleSeconds, 0.0f);
  }
}

// Cuts the text at each "--": ":root{--black:#111111;--white:#FFFFFF;}" gives ":root{",
// "black:#111111;" and "white:#FFFFFF;}". Some text must precede the first "--", because piece 0
// is skipped.
void StyleManager::ConvertCSSToStyle(std::string_view css) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at <= css.size();) {
    const size_t next = css.find("--", at);
    const size_t end = next == std::string_view::npos ? css.size() : next;
    if (end > at) pieces.emplace_back(css.substr(at, end - at));
    if (next == std::string_view::npos) break;
    at = next + 2;
  }
  // The first piece holds the rule's selector and opening brace.
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    // The name runs up to the colon and must match exactly; a blank before the colon prevents a
    // match.
    const std::string name = piece.substr(0, piece.find(':'));
    const auto named = std::find_if(themeNames().begin(), themeNames().end(),
                                    [&name](const ThemeName& n) { return name == n.cssName; });
    if (named == themeNames().end()) continue;
    const auto value = DeclarationColor(piece);
    if (!value) {
      engine::Log::WarningFormat("The CSS colour of '{0}' does not parse; the theme keeps '{1}'",
                                 name, GetColorHex(named->id));
      continue;
    }
    AddUpdateStyleColor(StyleManagerColor(named->id, *value));
  }
  // Runs once after all declarations, so each graphic starts a single fade to the final colours.
  Style();
}

// Changes the list without restyling; call Style afterwards to show the result.
void StyleManager::AddUpdateStyleColor(const StyleManagerColor& entry) {
  for (auto& existing : currentStyle()) {
    if (existing.id == entry.id) {
      // Going through the colour setter stores eight digits, even when the given entry had six.
      existing.color(entry.color());
      return;
    }
  }
  currentStyle().push_back(entry);
}

engine::Color StyleColor::GetColor() const {
  return StyleManager::GetColor(colorId);
}

std::string StyleColor::GetColorHex() const {
  return StyleManager::GetColorHex(colorId);
}

}  // namespace Quorvanta::UI
