#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Key-value preferences kept in one JSON file. Every change is written through at
// once, atomically (a temporary file beside it, flushed, then renamed over it), so a
// crash mid-write leaves the previous file whole. A file that does not parse is set
// aside as "<file>.corrupt" and the preferences start empty.
class Preferences {
 public:
  // A file nesting deeper than this is unreadable.
  static constexpr int kMaxDepth = 128;

  explicit Preferences(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  bool HasKey(std::string_view key) const;
  // The stored value, or the fallback when the key is absent or holds another type.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;

  // Each returns false (and logs) when the file could not be written; the value is
  // kept in memory either way.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Writes the file now.
  bool Save();
  // Reads the file again, dropping unsaved state.
  void Reload();

 private:
  bool Store(std::string_view key, nlohmann::ordered_json value);

  std::filesystem::path file_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace engine
