#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::Navigation {

// Checks the launcher applies to what the page sends it.
class LauncherUrl {
 public:
  LauncherUrl() = delete;

  // "scheme://host[:port]" of an absolute address, scheme and host in lower case; ""
  // when the text has no scheme or no host.
  static std::string Origin(std::string_view url);
  // An absolute http or https address with a host.
  static bool IsWebAddress(std::string_view url);
  // A dotted name with index steps, as "parent.frames[0].lms": names of letters,
  // digits, "_" and "$" (not starting with a digit), indexes of decimal digits.
  static bool IsFramePath(std::string_view path);
  // Every "%" is followed by two hexadecimal digits.
  static bool HasValidPercentEncoding(std::string_view text);
};

}  // namespace Quorvanta::Navigation
