#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fields of an HTML form to post. Without a file part it is sent URL-encoded
// ("application/x-www-form-urlencoded"); with one it is sent as multipart form data,
// parts in the order they were added.
class HttpForm {
 public:
  struct Part {
    std::string name;
    std::vector<std::uint8_t> data;
    std::string fileName;  // set for file parts
    std::string
        contentType;  // optional for fields; "application/octet-stream" for files without one
    bool isFile = false;

    std::string text() const { return std::string(data.begin(), data.end()); }
  };

  void AddField(std::string_view name, std::string_view value);
  void AddFile(std::string_view name, std::vector<std::uint8_t> data, std::string_view fileName,
               std::string_view contentType = {});

  const std::vector<Part>& parts() const { return parts_; }
  bool empty() const { return parts_.empty(); }
  bool isMultipart() const;
  // The first part of that name, or null.
  const Part* Find(std::string_view name) const;

  // "a=1&b=two%20words": names and values percent-encoded.
  std::string UrlEncoded() const;

  // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~.
  static std::string Escape(std::string_view text);

 private:
  std::vector<Part> parts_;
};

}  // namespace engine
