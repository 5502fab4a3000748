/*
 * Splits a written type name into its full name and module, and compares names without regard to
 * case. The returned views point into the caller's text, so that text must outlive them.
 */
#include "engine/reflect/TypeName.h"

#include <cctype>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<TypeNameParts> SplitTypeName(std::string_view text) {
  // Commas inside generic argument brackets belong to the name.
  int depth = 0;
  size_t nameEnd = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      // A closing bracket before its opening one fails at once, as in "A]".
      if (--depth < 0) return std::nullopt;
    } else if (c == ',' && depth == 0) {
      nameEnd = i;
      break;
    }
  }
  // A comma is taken only at depth 0, so brackets can still be open here only when no comma was
  // found.
  if (nameEnd == std::string_view::npos && depth != 0) return std::nullopt;
  TypeNameParts parts;
  parts.fullName = Trim(text.substr(0, nameEnd));
  if (parts.fullName.empty()) return std::nullopt;
  if (nameEnd != std::string_view::npos) {
    std::string_view rest = text.substr(nameEnd + 1);
    // Text after a second comma is dropped: "A, B, Version=1" gives the module "B", while "A,"
    // fails below.
    parts.module = Trim(rest.substr(0, rest.find(',')));
    if (parts.module.empty()) return std::nullopt;
  }
  return parts;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
