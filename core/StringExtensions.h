#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvanta {

// Text helpers. A missing text is a null pointer.
class StringExtensions {
 public:
  static bool IsNullOrEmpty(const std::string* text) { return text == nullptr || text->empty(); }
  static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
  // The start positions (bytes) of `value` in `str`, ascending, case-sensitive, without
  // overlaps: after a match at p the search goes on at p + the length of `value`. An
  // empty `value` throws ArgumentError "the string to find may not be empty" for
  // "value".
  static std::vector<int32_t> AllIndicesOf(std::string_view str, std::string_view value);
};

}  // namespace Quorvanta
