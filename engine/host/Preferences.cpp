#include "engine/host/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/serial/Json.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Writes `text` to `target` through a temporary file and a rename.
bool WriteAtomically(const std::filesystem::path& target, const std::string& text,
                     std::string& error) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // A name of its own in the same folder: two programs writing at once never share a
  // temporary file, and the rename stays within one file system.
  std::string name = target.string() + ".tmp.XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const std::filesystem::path temp = name;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// Temporary files that writes which never finished left behind (older than an hour, so
// that another program's write under way is not touched).
void RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const std::string prefix = file.filename().string() + ".tmp";
  const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::error_code timeError;
    const auto written = entry.last_write_time(timeError);
    if (timeError || written > stale) continue;
    std::error_code removeError;
    std::filesystem::remove(entry.path(), removeError);
  }
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  Reload();
}

void Preferences::Reload() {
  values_ = Json::object();
  std::error_code ec;
  RemoveStaleTemporaries(file_);
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  in.close();
  const std::string text = buffer.str();
  // A file nesting deeper than any preferences do is set aside unparsed: reading or writing
  // it back would recurse once per level.
  Json parsed =
      NestsDeeperThan(text, kMaxDepth) ? Json(nullptr) : Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::WarningFormat(
        "Preferences file {0} is unreadable; it was set aside and the preferences "
        "start empty",
        file_.string());
    std::filesystem::rename(file_, file_.string() + ".corrupt", ec);
    return;
  }
  values_ = std::move(parsed);
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.contains(std::string(key));
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  return it->get<int32_t>();
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_number()) return fallback;
  return it->get<float>();
}

bool Preferences::Store(std::string_view key, Json value) {
  values_[std::string(key)] = std::move(value);
  return Save();
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
  return Store(key, std::string(value));
}
bool Preferences::SetInt(std::string_view key, int32_t value) {
  return Store(key, value);
}
bool Preferences::SetFloat(std::string_view key, float value) {
  // Kept as the double nearest the float's shortest text, so the file reads naturally.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double widened = value;
  std::from_chars(text, end, widened);
  return Store(key, widened);
}

bool Preferences::DeleteKey(std::string_view key) {
  if (values_.erase(std::string(key)) == 0) return true;
  return Save();
}

bool Preferences::DeleteAll() {
  values_ = Json::object();
  return Save();
}

bool Preferences::Save() {
  std::string error;
  if (WriteAtomically(file_, values_.dump(2), error)) return true;
  Log::ErrorFormat("Could not write the preferences file {0}: {1}", file_.string(), error);
  return false;
}

}  // namespace engine
