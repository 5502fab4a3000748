#pragma once

#include <filesystem>
#include <string>

namespace qv::test {

// A fresh, uniquely named folder under the system's temporary directory, removed with
// everything in it when the object goes. Tests run as parallel processes, so a fixed
// folder name would let one test remove another's files.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "qv");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

// Makes a folder the working directory until the object goes, then restores the one
// before. For code that reads or writes files by bare name in the working directory.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& folder)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace qv::test
