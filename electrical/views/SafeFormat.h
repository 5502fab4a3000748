#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::Electrical {

// Formats one float into an authored composite format text, where "{0}" or "{0:format}"
// stands for the value and "{{" / "}}" for braces. The format is a standard numeric one
// (F, N, E, G, P with an optional precision) or a custom pattern of 0, #, "." and ","
// (with "%" for per cent and other characters, or quoted text, kept as they are). The
// text is never handed to a printf-style formatter: a text with bad syntax (an unclosed
// brace, an argument other than 0, an unknown standard format) comes back unformatted.
std::string SafeFormat(std::string_view format, float value);

// The value by one number format as above; false when the format is not valid.
bool FormatNumber(std::string_view spec, float value, std::string& out);

}  // namespace Quorvanta::Electrical
