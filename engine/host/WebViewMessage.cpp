/*
 * Splits a custom-scheme URL into scheme, kind and decoded arguments. Parse cuts the raw text at
 * its separators first and decodes each key and value afterwards, so an escaped "&" or "=" stays
 * inside its value.
 */
#include "engine/host/WebViewMessage.h"

namespace engine {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string WebViewMessage::UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // Two hex digits make one byte: "%2F" gives 2 * 16 + 15 = 47, a "/". An incomplete or
      // non-hex escape is copied through unchanged.
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> WebViewMessage::Arg(std::string_view key) const {
  auto it = args.find(std::string(key));
  if (it == args.end()) return std::nullopt;
  return it->second;
}

std::optional<WebViewMessage> WebViewMessage::Parse(std::string_view url) {
  const auto sep = url.find("://");
  // An empty scheme, as in "://x", is refused too.
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  WebViewMessage m;
  m.url = std::string(url);
  m.scheme = std::string(url.substr(0, sep));
  std::string_view rest = url.substr(sep + 3);
  const auto q = rest.find('?');
  std::string_view path = rest.substr(0, q);
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  m.path = std::string(path);
  if (q == std::string_view::npos) return m;
  std::string_view query = rest.substr(q + 1);
  if (const auto hash = query.find('#'); hash != std::string_view::npos) {
    query = query.substr(0, hash);
  }
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Skips the empty piece in "a=1&&b=2".
    if (pair.empty()) continue;
    // Only the first "=" splits, so "a=b=c" gives "b=c"; a key without "=" gets an empty value.
    const auto eq = pair.find('=');
    std::string key = UrlDecode(pair.substr(0, eq));
    std::string value =
        eq == std::string_view::npos ? std::string() : UrlDecode(pair.substr(eq + 1));
    auto it = m.args.find(key);
    if (it == m.args.end()) {
      m.args.emplace(std::move(key), std::move(value));
    } else {
      // The map's iterator exposes the mapped value as const through "->"; value() gives the
      // writable one.
      it.value() += "," + value;
    }
  }
  return m;
}

}  // namespace engine
