/*
 * Collects form parts in the order they are added and writes them as URL-encoded text. One file
 * part is enough to make the form multipart, and UrlEncoded has no place for file names or content
 * types, so isMultipart tells which encoding fits.
 */
#include "engine/net/HttpForm.h"

namespace engine {

void HttpForm::AddField(std::string_view name, std::string_view value) {
  Part part;
  part.name = std::string(name);
  part.data.assign(value.begin(), value.end());
  parts_.push_back(std::move(part));
}

void HttpForm::AddFile(std::string_view name, std::vector<std::uint8_t> data,
                       std::string_view fileName, std::string_view contentType) {
  Part part;
  part.name = std::string(name);
  part.data = std::move(data);
  part.fileName = fileName.empty() ? std::string(name) : std::string(fileName);
  part.contentType = contentType.empty() ? "application/octet-stream" : std::string(contentType);
  part.isFile = true;
  parts_.push_back(std::move(part));
}

bool HttpForm::isMultipart() const {
  for (const auto& p : parts_) {
    if (p.isFile) return true;
  }
  return false;
}

const HttpForm::Part* HttpForm::Find(std::string_view name) const {
  for (const auto& p : parts_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string HttpForm::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A negative char would stay negative after the shift below and index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High four bits first: "é" in UTF-8 is the bytes C3 A9 and becomes "%C3%A9".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string HttpForm::UrlEncoded() const {
  std::string out;
  for (const auto& p : parts_) {
    // Each part writes at least "=", so out is empty only before the first part, even when names
    // are empty.
    if (!out.empty()) out.push_back('&');
    out += Escape(p.name);
    out.push_back('=');
    out += Escape(std::string_view(reinterpret_cast<const char*>(p.data.data()), p.data.size()));
  }
  return out;
}

}  // namespace engine
