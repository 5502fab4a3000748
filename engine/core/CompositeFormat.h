#pragma once

#include <string_view>

namespace engine {

// One pass over a composite format text: "{0}", "{0,8:F2}" are items, "{{" and "}}" stand
// for one brace. Literal text goes to `text` (in pieces), the inside of each item to
// `item` together with the item as written, braces included; `item` returns false to end
// the scan. A lone "}" or an unclosed "{" is passed on as text when `lenient`, else it
// ends the scan. True when the scan reached the end.
template <class Text, class Item>
bool ScanCompositeFormat(std::string_view format, bool lenient, Text&& text, Item&& item) {
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '}') {
      const bool doubled = i + 1 < format.size() && format[i + 1] == '}';
      if (!doubled && !lenient) return false;
      text(std::string_view("}"));
      if (doubled) ++i;
      continue;
    }
    if (c != '{') {
      size_t end = format.find_first_of("{}", i);
      if (end == std::string_view::npos) end = format.size();
      text(format.substr(i, end - i));
      i = end - 1;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      text(std::string_view("{"));
      ++i;
      continue;
    }
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      if (!lenient) return false;
      text(format.substr(i));
      return true;
    }
    if (!item(format.substr(i + 1, close - i - 1), format.substr(i, close - i + 1))) return false;
    i = close;
  }
  return true;
}

}  // namespace engine
