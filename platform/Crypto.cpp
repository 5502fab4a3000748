/*
 * Wraps OpenSSL digests, HMAC, Base64 and random bytes in functions that return their results by
 * value and share no state. The two hex digests run through Digest, which shares the Hex formatter
 * with RandomHex. No function throws on an OpenSSL failure: the result is then empty, or nullopt
 * from Base64Decode.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace Quorvanta::WebPlatform {

namespace {
std::string Hex(const unsigned char* data, std::size_t size, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0x0F];
  }
  return out;
}

// An empty result means failure only, since even empty input has a digest of full length.
std::string Digest(const EVP_MD* md, std::string_view data, bool upper) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, md, nullptr) != 1) return {};
  return Hex(digest, size, upper);
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}
}  // namespace

std::string Crypto::Md5UpperHex(std::string_view data) {
  return Digest(EVP_md5(), data, true);
}

std::string Crypto::Sha256Hex(std::string_view data) {
  return Digest(EVP_sha256(), data, false);
}

std::vector<std::uint8_t> Crypto::HmacSha1(std::string_view key, std::string_view data) {
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  // A non-null key pointer even for the empty key, which HMAC accepts.
  static const unsigned char kNoKey = 0;
  const void* keyData = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
  if (HMAC(EVP_sha1(), keyData, static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(),
           &size) == nullptr) {
    return {};
  }
  // The buffer was sized for the largest digest; SHA-1 fills 20 bytes of it.
  out.resize(size);
  return out;
}

std::string Crypto::Base64Encode(const std::vector<std::uint8_t>& data) {
  // Every started group of 3 bytes takes 4 characters, so 5 bytes need 8. EVP_EncodeBlock also
  // writes a NUL after them, which lands on the string's own terminator.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                      static_cast<int>(data.size()));
  out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
  return out;
}

std::string Crypto::Base64Encode(std::string_view data) {
  return Base64Encode(std::vector<std::uint8_t>(data.begin(), data.end()));
}

std::optional<std::vector<std::uint8_t>> Crypto::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // Padding only in the last two places, and nothing but padding after it.
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
    } else if (padding > 0 || !IsBase64Char(c)) {
      return std::nullopt;
    }
  }
  // Room for the padded length, because EVP_DecodeBlock writes 3 bytes for every 4 characters.
  // "TQ==" decodes to 3 bytes, and taking off its 2 padding characters leaves the single byte "M".
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  // Empty text is valid and yields an empty vector, not nullopt.
  if (text.empty()) return out;
  const int size = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<int>(text.size()));
  if (size < 0) return std::nullopt;
  // The decoded length counts the padding characters as bytes.
  out.resize(static_cast<std::size_t>(size) - padding);
  return out;
}

// Gives 2 * count digits. A count of 0 returns the same empty string as a failure of the
// generator.
std::string Crypto::RandomHex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return {};
  return Hex(bytes.data(), bytes.size(), false);
}

}  // namespace Quorvanta::WebPlatform
