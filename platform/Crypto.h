#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvanta::WebPlatform {

// The digests and encodings the platform client needs, over OpenSSL's EVP interface.
class Crypto {
 public:
  Crypto() = delete;

  // The MD5 digest of the bytes as 32 upper-case hexadecimal digits.
  static std::string Md5UpperHex(std::string_view data);
  // The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
  static std::string Sha256Hex(std::string_view data);
  // The 20-byte HMAC-SHA1 digest of `data` keyed with `key`.
  static std::vector<std::uint8_t> HmacSha1(std::string_view key, std::string_view data);
  // Standard Base64 with padding, no line breaks.
  static std::string Base64Encode(const std::vector<std::uint8_t>& data);
  static std::string Base64Encode(std::string_view data);
  // nullopt for text that is not padded standard Base64.
  static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
  // `count` random bytes from the system's secure source, as lower-case hexadecimal.
  static std::string RandomHex(std::size_t count);
};

}  // namespace Quorvanta::WebPlatform
