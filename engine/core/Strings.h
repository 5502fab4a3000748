#pragma once

#include <string>
#include <string_view>

namespace engine::Strings {

// `text` without the spaces, tabs and line breaks at its ends.
std::string Trim(std::string_view text);
// Every occurrence of `from` replaced by `to`, left to right, without rescanning what was
// put in; an empty `from` changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// A-Z lowered; every other byte (UTF-8 included) kept as it is.
std::string ToLowerAscii(std::string text);

}  // namespace engine::Strings
