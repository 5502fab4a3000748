#pragma once

#include <tsl/ordered_map.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A navigation of the page to a registered custom scheme, reported as a message:
// "scheme://kind?key=value&key=value". The kind is the part between "://" and "?"
// without a trailing "/"; keys and values are URL-decoded; a key given several times
// has its values joined with ",".
struct WebViewMessage {
  std::string url;
  std::string scheme;
  std::string path;  // the kind
  tsl::ordered_map<std::string, std::string> args;

  std::optional<std::string> Arg(std::string_view key) const;

  // Null when the text has no "scheme://".
  static std::optional<WebViewMessage> Parse(std::string_view url);
  // %XX escapes and "+" for a space.
  static std::string UrlDecode(std::string_view text);
};

}  // namespace engine
