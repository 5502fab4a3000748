/*
 * Byte-wise text helpers that return new strings and never consult the locale.
 */
#include "engine/core/Strings.h"

namespace engine::Strings {

namespace {
constexpr std::string_view kBlank = " \t\r\n";
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return std::string(text.substr(first, last - first + 1));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  // Searching resumes behind the inserted text, so the loop ends even when `to` contains `from`:
  // "aba" with "a" replaced by "aa" becomes "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace engine::Strings
