#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named text style: a font size (absolute; none keeps the current size) and weight.
struct TextStyle {
  std::string name;
  std::optional<float> size;
  bool bold = false;
  bool italic = false;
};

// The named styles that `<style="Name">` tags refer to. The default sheet has "Normal"
// (no change), "H1" (32, bold), "H2" (24, bold) and "H3" (18, bold); sheets can be edited
// or replaced. Names compare exactly.
class TextStyleSheet {
 public:
  static TextStyleSheet& Default();

  const TextStyle* Find(std::string_view name) const;
  // Adds or replaces a style.
  void Set(TextStyle style);
  void Remove(std::string_view name);
  const std::vector<TextStyle>& styles() const { return styles_; }
  // Counts changes, so that texts laid out with an older sheet refresh.
  uint64_t version() const { return version_; }
  // Back to the four default styles.
  void Reset();

 private:
  std::vector<TextStyle> styles_;
  uint64_t version_ = 0;
};

}  // namespace engine
