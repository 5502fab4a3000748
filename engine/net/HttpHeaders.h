#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An ordered list of HTTP header fields. Names compare case-insensitively, as
// HTTP defines; the order of first appearance is kept for sending.
class HttpHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Entry> entries);

  // Replaces every field of that name by one field, kept at the position of the first.
  void Set(std::string_view name, std::string_view value);
  // Appends a field, keeping earlier fields of the same name.
  void Add(std::string_view name, std::string_view value);
  void Remove(std::string_view name);

  bool Has(std::string_view name) const;
  // The value of the first field of that name.
  std::optional<std::string> Get(std::string_view name) const;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  static bool NamesEqual(std::string_view a, std::string_view b);

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
