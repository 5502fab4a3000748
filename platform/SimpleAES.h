#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvanta::WebPlatform {

// The text cipher of launch content and attempts: AES-256 in CBC mode with PKCS #7
// padding. The 32-byte key is the fixed 8-character text of the settings followed by the
// last 24 characters of the key string (a learning resource's id), padded on the right
// with '0'; the initialisation vector is the fixed 16 bytes of the settings. The host page
// and the platform use the same scheme, so the format must not change. It hides the text
// from a casual reader; it gives no confidentiality against anyone who knows the scheme,
// and no integrity.
//
// Failures (settings missing or malformed, text that does not decrypt) are reported as
// nullopt with a reason in `error`; key material never appears in a reason or a log.
class SimpleAES {
 public:
  static constexpr std::size_t kStaticKeyLength = 8;
  static constexpr std::size_t kKeyLength = 32;
  static constexpr std::size_t kVectorLength = 16;

  // Takes the fixed key text and vector from PlatformSettings::current().
  explicit SimpleAES(std::string_view keyString);
  // The same with given settings values (the key text and the vector as 32 hex digits).
  SimpleAES(std::string_view keyString, std::string_view staticKeyValue,
            std::string_view vectorHex);

  // Whether the settings gave a usable key and vector.
  bool valid() const { return valid_; }

  std::optional<std::vector<std::uint8_t>> Encrypt(std::string_view text,
                                                   std::string* error = nullptr) const;
  // Standard Base64 with padding of the encrypted UTF-8 bytes.
  std::optional<std::string> EncryptToString(std::string_view text,
                                             std::string* error = nullptr) const;
  // The decrypted bytes read as UTF-8; bytes that are not UTF-8 do not decrypt.
  std::optional<std::string> Decrypt(const std::vector<std::uint8_t>& data,
                                     std::string* error = nullptr) const;
  std::optional<std::string> DecryptString(std::string_view base64,
                                           std::string* error = nullptr) const;

 private:
  void Build(std::string_view keyString, std::string_view staticKeyValue,
             std::string_view vectorHex);

  bool valid_ = false;
  std::string invalidReason_;
  std::array<std::uint8_t, kKeyLength> key_{};
  std::array<std::uint8_t, kVectorLength> vector_{};
};

}  // namespace Quorvanta::WebPlatform
