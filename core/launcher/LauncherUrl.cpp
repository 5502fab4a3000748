/*
 * Checks addresses, frame paths and percent encoding by scanning characters, with no state kept
 * between calls. IsWebAddress rests on Origin and so shares its lower-casing and its refusal of
 * text without a scheme or host. Unfit input gives an empty string or false.
 */
#include "core/launcher/LauncherUrl.h"

#include <cctype>

namespace Quorvanta::Navigation {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool IsNamePart(char c) {
  return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string LauncherUrl::Origin(std::string_view url) {
  const std::size_t separator = url.find("://");
  if (separator == std::string_view::npos || separator == 0) return {};
  // A scheme starts with a letter and goes on with letters, digits, "+", "-" or ".".
  for (std::size_t i = 0; i < separator; ++i) {
    const char c = url[i];
    const bool ok =
        std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
    if (!ok || (i == 0 && std::isalpha(static_cast<unsigned char>(c)) == 0)) return {};
  }
  const std::size_t hostStart = separator + 3;
  // The authority is cut off before "@" is searched for, so an "@" in the path or query has no
  // effect. An authority of "u@H:80" ends up as "h:80".
  std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  if (hostEnd == std::string_view::npos) hostEnd = url.size();
  std::string_view authority = url.substr(hostStart, hostEnd - hostStart);
  // User information never counts as the host.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  // A leading ":" is a port with no host before it.
  if (authority.empty() || authority.front() == ':') return {};
  std::string origin;
  for (std::size_t i = 0; i < separator; ++i)
    origin += Lower(url[i]);
  origin += "://";
  for (const char c : authority)
    origin += Lower(c);
  return origin;
}

bool LauncherUrl::IsWebAddress(std::string_view url) {
  const std::string origin = Origin(url);
  // rfind from position 0 is a prefix test; an empty origin fails both.
  return origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
}

// Each turn takes one name, its index steps, then the end or a dot. "a[0].b" passes; "a[]" has no
// digits and fails, and "a." fails when the next turn finds no name.
bool LauncherUrl::IsFramePath(std::string_view path) {
  std::size_t i = 0;
  const std::size_t n = path.size();
  while (true) {
    if (i >= n || !IsNameStart(path[i])) return false;
    while (i < n && IsNamePart(path[i]))
      ++i;
    while (i < n && path[i] == '[') {
      const std::size_t digits = ++i;
      while (i < n && std::isdigit(static_cast<unsigned char>(path[i])) != 0)
        ++i;
      if (i == digits || i >= n || path[i] != ']') return false;
      ++i;
    }
    if (i == n) return true;
    if (path[i] != '.') return false;
    ++i;
  }
}

bool LauncherUrl::HasValidPercentEncoding(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // "%4" fails as 0 + 2 reaches its size of 2, while "%41" has size 3 and passes.
    if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
    i += 2;
  }
  return true;
}

}  // namespace Quorvanta::Navigation
