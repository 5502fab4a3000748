/*
 * Finds the non-overlapping occurrences of one text in another.
 */
#include "core/StringExtensions.h"

#include "core/ArgumentError.h"

namespace Quorvanta {

std::vector<int32_t> StringExtensions::AllIndicesOf(std::string_view str, std::string_view value) {
  // An empty value would match without ever advancing the search.
  if (value.empty()) throw ArgumentError("the string to find may not be empty", "value");
  std::vector<int32_t> indices;
  // "aa" in "aaaa" gives 0 and 2.
  for (size_t at = str.find(value); at != std::string_view::npos;
       at = str.find(value, at + value.size())) {
    indices.push_back(static_cast<int32_t>(at));
  }
  return indices;
}

}  // namespace Quorvanta
