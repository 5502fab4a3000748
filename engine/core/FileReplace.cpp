/*
 * Replaces a file's content in one step by writing a temporary file and renaming it over the
 * target. Write goes through create, write, flush, close and rename in that order, and each
 * failure after creation removes the temporary before reporting. Append is built on Write: it
 * reads the old text into memory and writes the whole file again, so its cost grows with the
 * file's size.
 */
#include "engine/core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace engine {

namespace {

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& why) {
  if (error != nullptr) *error = "cannot write '" + path.string() + "': " + why;
  return false;
}

// The 16 hex digits come from one 64-bit random number, lowest four bits first: a number ending in
// 0x2f starts the suffix with "f2". The generator is per thread, so it needs no lock.
std::string TempName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  std::uint64_t bits = random();
  for (int i = 0; i < 16; ++i, bits >>= 4)
    suffix += kDigits[bits & 0xf];
  return "." + target.filename().string() + "." + suffix + ".tmp";
}

}  // namespace

bool FileReplace::IsOwnFile(const std::filesystem::path& target) {
  std::error_code ec;
  return std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::regular;
}

bool FileReplace::Write(const std::filesystem::path& target, std::string_view bytes,
                        std::string* error) {
  std::error_code ec;
  // A missing target is no error here: its type is simply not a directory, and the write goes on.
  const std::filesystem::file_type type = std::filesystem::symlink_status(target, ec).type();
  if (type == std::filesystem::file_type::directory) return Fail(error, target, "it is a folder");
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // The temporary shares the target's folder because rename cannot move a file across file
  // systems.
  const std::filesystem::path temp = folder / TempName(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, target, std::strerror(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    // A signal interrupted the call before any byte was written, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The text is taken before close and unlink, which may overwrite errno.
      const std::string why = n < 0 ? std::strerror(errno) : "nothing was written";
      ::close(fd);
      ::unlink(temp.c_str());
      return Fail(error, target, why);
    }
    // A write may accept fewer bytes than asked; the next round continues from this offset.
    written += static_cast<std::size_t>(n);
  }
  // A full device can report itself only here.
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, target, why);
  }
  if (::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return Fail(error, target, why);
  }
  // Runs only after the flush and close succeeded, so the target's name never points to content
  // that is still incomplete.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return Fail(error, target, why);
  }
  return true;
}

bool FileReplace::Append(const std::filesystem::path& target, std::string_view more,
                         std::string* error) {
  std::string text;
  // For a folder the text stays empty and Write then refuses the target.
  if (IsOwnFile(target)) {
    std::ifstream in(target, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  text += more;
  return Write(target, text, error);
}

}  // namespace engine
