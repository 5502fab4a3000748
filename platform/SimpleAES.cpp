/*
 * Turns text into AES-256-CBC bytes or Base64 and back through OpenSSL. Both constructors end in
 * Build, which checks the settings and derives key and vector once; the operations afterwards only
 * read them and return nullopt with the stored reason while valid_ is false. The string forms wrap
 * the byte forms with Base64. As the vector is fixed, the same key string and text give the same
 * bytes each time.
 */
#include "platform/SimpleAES.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/Crypto.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta::WebPlatform {

namespace {
// Frees the context on every return path, the early error returns included.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// 'b' and 'B' both give 11; -1 marks a character that is no hex digit, and Build then refuses the
// vector.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Goes one code point at a time: the lead byte gives the number of continuation bytes and the
// first bits, and each continuation byte adds six more. E2 82 AC gives 2, then 0x82, then 0x20AC.
// Empty text passes.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // Stops a sequence cut off at the end before text[i + k] reads past the view: with i 5 and
    // extra 2 the text needs at least 8 bytes.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // extra picks the smallest value that needs that many bytes: C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

// The settings are read only here, so a later change to them does not reach this object.
SimpleAES::SimpleAES(std::string_view keyString) {
  const PlatformSettings& settings = PlatformSettings::current();
  Build(keyString, settings.attempt_cipher_key, settings.attempt_cipher_iv);
}

SimpleAES::SimpleAES(std::string_view keyString, std::string_view staticKeyValue,
                     std::string_view vectorHex) {
  Build(keyString, staticKeyValue, vectorHex);
}

// The first check that fails leaves its reason and returns; valid_ is set last, so a half-filled
// vector is never used.
void SimpleAES::Build(std::string_view keyString, std::string_view staticKeyValue,
                      std::string_view vectorHex) {
  if (staticKeyValue.size() != kStaticKeyLength) {
    invalidReason_ = "the attempt cipher key setting is not 8 characters";
    return;
  }
  for (const char c : staticKeyValue) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
      invalidReason_ = "the attempt cipher key setting is not printable ASCII";
      return;
    }
  }
  // The length is checked before the loop, which reads up to index 2 * i + 1 = 31.
  if (vectorHex.size() != 2 * kVectorLength) {
    invalidReason_ = "the attempt cipher vector setting is not 32 hexadecimal digits";
    return;
  }
  for (std::size_t i = 0; i < kVectorLength; ++i) {
    const int high = HexDigit(vectorHex[2 * i]);
    const int low = HexDigit(vectorHex[2 * i + 1]);
    if (high < 0 || low < 0) {
      invalidReason_ = "the attempt cipher vector setting is not 32 hexadecimal digits";
      return;
    }
    // The digits '1' and 'f' give 1 * 16 + 15 = 31.
    vector_[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  // The fixed text, then the last 24 characters of the key string, then '0' padding.
  std::string key(staticKeyValue);
  const std::size_t tail = kKeyLength - kStaticKeyLength;
  // A key string of 30 characters loses its first 6; one of 10 is kept whole and gets 14 zeros, 8
  // + 10 + 14 = 32.
  key += keyString.size() > tail ? keyString.substr(keyString.size() - tail) : keyString;
  key.resize(kKeyLength, '0');
  for (std::size_t i = 0; i < kKeyLength; ++i)
    key_[i] = static_cast<std::uint8_t>(key[i]);
  valid_ = true;
}

std::optional<std::vector<std::uint8_t>> SimpleAES::Encrypt(std::string_view text,
                                                            std::string* error) const {
  if (!valid_) {
    SetError(error, invalidReason_);
    return std::nullopt;
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes of text become 32.
  std::vector<std::uint8_t> out(text.size() + kVectorLength);
  int written = 0;
  int tail = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), vector_.data()) !=
          1 ||
      EVP_EncryptUpdate(context.get(), out.data(), &written,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &tail) != 1) {
    SetError(error, "the text could not be encrypted");
    return std::nullopt;
  }
  // Five bytes of text give written 0 and tail 16; the other 5 of the 21 reserved are cut.
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

std::optional<std::string> SimpleAES::EncryptToString(std::string_view text,
                                                      std::string* error) const {
  std::optional<std::vector<std::uint8_t>> bytes = Encrypt(text, error);
  if (!bytes) return std::nullopt;
  return Crypto::Base64Encode(*bytes);
}

std::optional<std::string> SimpleAES::Decrypt(const std::vector<std::uint8_t>& data,
                                              std::string* error) const {
  if (!valid_) {
    SetError(error, invalidReason_);
    return std::nullopt;
  }
  // Padding turns even empty text into one full block, so empty data cannot come from Encrypt.
  if (data.empty() || data.size() % kVectorLength != 0) {
    SetError(error, "the data is not a whole number of cipher blocks");
    return std::nullopt;
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  std::vector<std::uint8_t> out(data.size() + kVectorLength);
  int written = 0;
  int tail = 0;
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), vector_.data()) !=
          1 ||
      EVP_DecryptUpdate(context.get(), out.data(), &written, data.data(),
                        static_cast<int>(data.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out.data() + written, &tail) != 1) {
    SetError(error, "the data does not decrypt");
    return std::nullopt;
  }
  std::string text(out.begin(), out.begin() + written + tail);
  // A wrong key usually fails at the padding in the final step, but can pass it by chance; this
  // check catches many of those results.
  if (!IsUtf8(text)) {
    SetError(error, "the decrypted data is not UTF-8 text");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> SimpleAES::DecryptString(std::string_view base64,
                                                    std::string* error) const {
  std::optional<std::vector<std::uint8_t>> bytes = Crypto::Base64Decode(base64);
  if (!bytes) {
    SetError(error, "the text is not Base64");
    return std::nullopt;
  }
  return Decrypt(*bytes, error);
}

}  // namespace Quorvanta::WebPlatform
