/*
 * Keeps named styles in a flat vector that lookups scan in order, and raises a counter on every
 * edit call, even one that changes nothing.
 */
#include "engine/ui/text/TextStyleSheet.h"

#include <algorithm>

namespace engine {

TextStyleSheet& TextStyleSheet::Default() {
  // Built on first use and never deleted, so references to it stay good during static destruction.
  static TextStyleSheet* sheet = [] {
    auto* s = new TextStyleSheet();
    s->Reset();
    return s;
  }();
  return *sheet;
}

void TextStyleSheet::Reset() {
  styles_ = {
      {"Normal", std::nullopt, false, false},
      {"H1", 32.0f, true, false},
      {"H2", 24.0f, true, false},
      {"H3", 18.0f, true, false},
  };
  ++version_;
}

// The pointer aims into the vector, so a later Set, Remove or Reset may leave it dangling.
const TextStyle* TextStyleSheet::Find(std::string_view name) const {
  for (const TextStyle& s : styles_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void TextStyleSheet::Set(TextStyle style) {
  for (TextStyle& s : styles_) {
    if (s.name == style.name) {
      s = std::move(style);
      ++version_;
      return;
    }
  }
  styles_.push_back(std::move(style));
  ++version_;
}

void TextStyleSheet::Remove(std::string_view name) {
  std::erase_if(styles_, [&](const TextStyle& s) { return s.name == name; });
  ++version_;
}

}  // namespace engine
