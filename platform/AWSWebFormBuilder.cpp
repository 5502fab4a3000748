/*
 * Builds a signed browser-style upload: the expiry text goes into a JSON policy, the policy is
 * Base64-encoded, and that encoded text is both sent as a field and signed with the secret. The
 * key pair comes from the current platform settings, and without it nothing is added to the form.
 */
#include "platform/AWSWebFormBuilder.h"

#include <ctime>

#include "engine/core/Log.h"
#include "platform/Crypto.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta::WebPlatform {

// Looked up in the settings on each call, so a changed key takes effect with the next request
// built.
std::string AWSWebFormBuilder::rootAccessKeyID() {
  return PlatformSettings::current().storage_access_key_id;
}

std::string AWSWebFormBuilder::rootSecretAccessKey() {
  return PlatformSettings::current().storage_secret_access_key;
}

bool AWSWebFormBuilder::BuildUploadRequest(engine::HttpForm& form, const std::string& fileName,
                                           const std::string& contentType,
                                           const std::vector<std::uint8_t>& fileContent,
                                           const std::string& bucket) {
  return BuildUploadRequest(form, fileName, contentType, fileContent, bucket,
                            std::chrono::system_clock::now());
}

bool AWSWebFormBuilder::BuildUploadRequest(engine::HttpForm& form, const std::string& fileName,
                                           const std::string& contentType,
                                           const std::vector<std::uint8_t>& fileContent,
                                           const std::string& bucket,
                                           std::chrono::system_clock::time_point now) {
  const std::string accessKey = rootAccessKeyID();
  const std::string secret = rootSecretAccessKey();
  // Checked before the first AddField, which is what leaves the form untouched on refusal.
  if (accessKey.empty() || secret.empty()) {
    engine::Log::Warning("Signed upload refused: the storage key pair is not configured");
    return false;
  }
  // The cast brings the fractional seconds back to whole clock ticks; a time point counted in
  // doubles would not convert to the one ExpirationText takes.
  const auto expiry = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(requestValidForSeconds));
  // Encoded once and kept, because the signature must cover exactly the text sent in "Policy".
  const std::string policy =
      Crypto::Base64Encode(PolicyDocument(ExpirationText(expiry), bucket, fileName, contentType));
  form.AddField("key", fileName);
  form.AddField("AWSAccessKeyId", accessKey);
  form.AddField("Policy", policy);
  // Must stay equal to the acl condition in PolicyDocument, or the store rejects the upload.
  form.AddField("acl", "public-read");
  form.AddField("Signature", CreateSignatureSHA1(policy, secret));
  form.AddField("Content-Type", contentType);
  // Added last because the store ignores form fields that follow the file.
  form.AddFile("file", fileContent, fileName, contentType);
  return true;
}

std::string AWSWebFormBuilder::PolicyDocument(const std::string& expiration,
                                              const std::string& bucket, const std::string& key,
                                              const std::string& contentType) {
  // Key and content type are prefix conditions, so a policy for "a/b" also admits the key "a/b2";
  // acl and bucket must match exactly.
  return "{ \"expiration\": \"" + expiration +
         "\",  \"conditions\": [  {\"acl\": \"public-read\" },   {\"bucket\": \"" + bucket +
         "\" },  [\"starts-with\", \"$key\", \"" + key +
         "\"],  [\"starts-with\", \"$Content-Type\", \"" + contentType + "\"]]}";
}

std::string AWSWebFormBuilder::ExpirationText(std::chrono::system_clock::time_point time) {
  // Drops the fraction of a second: 12:10:00.4 is written as 12:10:00Z.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::seconds>(time));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string AWSWebFormBuilder::CreateSignatureSHA1(const std::string& policy,
                                                   const std::string& secret) {
  // The key comes first and the message second; both are strings, so a swap would compile and give
  // a wrong signature.
  return Crypto::Base64Encode(Crypto::HmacSha1(secret, policy));
}

}  // namespace Quorvanta::WebPlatform
