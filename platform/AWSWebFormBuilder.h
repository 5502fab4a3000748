#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/HttpForm.h"

namespace Quorvanta::WebPlatform {

// Fills the form of a browser-style upload of one file to the cloud object store: a
// policy limiting what may be stored, signed with HMAC-SHA1 by the storage account's
// secret key. The key pair is a setting (PlatformSettings), empty unless configured; the
// secret is used only as the signing key and is never sent, logged or shown.
class AWSWebFormBuilder {
 public:
  static constexpr double requestValidForSeconds = 600.0;

  // The access key id and secret of the platform settings.
  static std::string rootAccessKeyID();
  static std::string rootSecretAccessKey();

  // Adds "key", "AWSAccessKeyId", "Policy", "acl", "Signature", "Content-Type" and the
  // file part, in this order, for a policy expiring requestValidForSeconds after `now`.
  // False, with the form untouched, when no key pair is configured.
  static bool BuildUploadRequest(engine::HttpForm& form, const std::string& fileName,
                                 const std::string& contentType,
                                 const std::vector<std::uint8_t>& fileContent,
                                 const std::string& bucket);
  static bool BuildUploadRequest(engine::HttpForm& form, const std::string& fileName,
                                 const std::string& contentType,
                                 const std::vector<std::uint8_t>& fileContent,
                                 const std::string& bucket,
                                 std::chrono::system_clock::time_point now);

  // The policy document (before encoding) for an expiry text such as
  // "2024-05-01T12:10:00Z".
  static std::string PolicyDocument(const std::string& expiration, const std::string& bucket,
                                    const std::string& key, const std::string& contentType);
  // "yyyy-MM-ddTHH:mm:ssZ" in UTC.
  static std::string ExpirationText(std::chrono::system_clock::time_point time);

 private:
  static std::string CreateSignatureSHA1(const std::string& policy, const std::string& secret);
};

}  // namespace Quorvanta::WebPlatform
