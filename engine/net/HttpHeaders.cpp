/*
 * Stores header fields in a plain list and finds them by a linear search with NamesEqual, so order
 * and repeated names survive. Add may create duplicates, Set folds them into one, and Get sees
 * only the first.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>

namespace engine {

namespace {
// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries) {
  // Uses Add rather than Set, so a name repeated in the list is kept.
  for (const auto& [name, value] : entries)
    Add(name, value);
}

bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
  auto first = std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return NamesEqual(e.first, name); });
  if (first == entries_.end()) {
    entries_.emplace_back(std::string(name), std::string(value));
    return;
  }
  // The first field keeps its place and its spelling: setting "a" to 9 in A:1, B:2, a:3 leaves
  // A:9, B:2.
  first->second = std::string(value);
  entries_.erase(std::remove_if(std::next(first), entries_.end(),
                                [&](const Entry& e) { return NamesEqual(e.first, name); }),
                 entries_.end());
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
  entries_.emplace_back(std::string(name), std::string(value));
}

void HttpHeaders::Remove(std::string_view name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return NamesEqual(e.first, name); }),
                 entries_.end());
}

bool HttpHeaders::Has(std::string_view name) const {
  return Get(name).has_value();
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& [n, v] : entries_) {
    if (NamesEqual(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace engine
