#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes files the program makes (recordings, logs, pictures) so that a link planted at
// the path is never written through: the bytes go to a fresh temporary file beside the
// target, made exclusively and without following links, which is then renamed over the
// target (a link there is replaced, its target untouched). A reader never sees half a
// file, and a failed write leaves the old file and no temporary.
class FileReplace {
 public:
  // False with the reason (the path and the system's text) in `error`.
  static bool Write(const std::filesystem::path& target, std::string_view bytes,
                    std::string* error = nullptr);
  // The file's text with `more` after it. A target that is not a regular file of its
  // own (a link, a folder, a device) is not read: its old text is not kept.
  static bool Append(const std::filesystem::path& target, std::string_view more,
                     std::string* error = nullptr);
  // Whether the target exists as a regular file that is not a link.
  static bool IsOwnFile(const std::filesystem::path& target);
};

}  // namespace engine
