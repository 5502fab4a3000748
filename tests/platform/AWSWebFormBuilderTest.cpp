/*
 * Checks the signed upload form byte by byte, and the digest, Base64 and random helpers of Crypto.
 * The fixture puts a made-up key pair into the shared platform settings and restores the old
 * settings afterwards. A fixed time is passed into the builder, so the policy text, and with it
 * the signature, can be compared exactly.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/AWSWebFormBuilder.h"
#include "platform/Crypto.h"
#include "platform/PlatformSettings.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::AWSWebFormBuilder;
using WebPlatform::Crypto;
using WebPlatform::PlatformSettings;

class AWSWebFormBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied by value before the keys are overwritten, because current() hands out the one shared
    // settings object that TearDown must put back.
    saved = PlatformSettings::current();
    PlatformSettings::current().storage_access_key_id = "AKIDEXAMPLE000000000";
    PlatformSettings::current().storage_secret_access_key =
        "s3cr3tKeyForTestsOnly/0123456789abcdefgh";
  }
  void TearDown() override { PlatformSettings::current() = saved; }
  PlatformSettings saved;
  // 2024-05-01T12:00:00Z, frozen.
  const std::chrono::system_clock::time_point now =
      std::chrono::system_clock::from_time_t(1714564800);
};

TEST_F(AWSWebFormBuilderTest, ThePolicyAndItsSignatureAreExact) {
  engine::HttpForm form;
  const std::vector<std::uint8_t> file = {'{', '}'};
  ASSERT_TRUE(AWSWebFormBuilder::BuildUploadRequest(form, "regressiontests/latest/LR.json",
                                                    "application/json", file, "recordings", now));

  std::vector<std::string> names;
  for (const auto& part : form.parts())
    names.push_back(part.name);
  // The order matters as well as the set of names: S3 ignores form fields that follow the file, so
  // the file has to be the last part.
  EXPECT_EQ(names, (std::vector<std::string>{"key", "AWSAccessKeyId", "Policy", "acl", "Signature",
                                             "Content-Type", "file"}));
  const std::string policyText = form.Find("Policy")->text();
  const auto decoded = Crypto::Base64Decode(policyText);
  ASSERT_TRUE(decoded.has_value());
  // The whole text is compared, spaces included, since changing a single byte also changes the
  // signature. The expiration lies ten minutes after the given time: 12:00:00 becomes 12:10:00.
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()),
            "{ \"expiration\": \"2024-05-01T12:10:00Z\",  \"conditions\": [  {\"acl\": "
            "\"public-read\" },   {\"bucket\": \"recordings\" },  [\"starts-with\", \"$key\", "
            "\"regressiontests/latest/LR.json\"],  [\"starts-with\", \"$Content-Type\", "
            "\"application/json\"]]}");

  // The signature, checked with OpenSSL directly.
  const std::string secret = "s3cr3tKeyForTestsOnly/0123456789abcdefgh";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The HMAC runs over the Base64 text of the policy as it is sent, not over the decoded JSON, and
  // the secret is the raw key of the HMAC.
  HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(policyText.data()), policyText.size(), digest, &size);
  ASSERT_EQ(size, 20u);
  // Twenty digest bytes make seven Base64 groups of four, so 28 characters plus the terminating
  // NUL fit easily, and the buffer can be read as a C string.
  unsigned char encoded[64] = {};
  EVP_EncodeBlock(encoded, digest, static_cast<int>(size));
  const std::string signature = form.Find("Signature")->text();
  EXPECT_EQ(signature, reinterpret_cast<const char*>(encoded));
  EXPECT_EQ(signature.size(), 28u);

  EXPECT_EQ(form.Find("key")->text(), "regressiontests/latest/LR.json");
  EXPECT_EQ(form.Find("AWSAccessKeyId")->text(), "AKIDEXAMPLE000000000");
  EXPECT_EQ(form.Find("acl")->text(), "public-read");
  EXPECT_EQ(form.Find("Content-Type")->text(), "application/json");
  const auto* filePart = form.Find("file");
  EXPECT_TRUE(filePart->isFile);
  EXPECT_EQ(filePart->fileName, "regressiontests/latest/LR.json");
  EXPECT_EQ(filePart->contentType, "application/json");
  EXPECT_EQ(filePart->data, file);
  // The secret may only go into the signature computation; no part of the form may carry it in
  // readable form.
  for (const auto& part : form.parts())
    EXPECT_EQ(part.text().find(secret), std::string::npos);
}

// The expiration is written in whole seconds, so 12:00:00.000 and 12:00:00.999 both give 12:10:00
// and therefore the same policy and signature.
TEST_F(AWSWebFormBuilderTest, TwoFormsOfOneSecondAreIdentical) {
  engine::HttpForm a;
  engine::HttpForm b;
  AWSWebFormBuilder::BuildUploadRequest(a, "k", "application/x-gzip", {}, "b", now);
  AWSWebFormBuilder::BuildUploadRequest(b, "k", "application/x-gzip", {}, "b",
                                        now + std::chrono::milliseconds(999));
  EXPECT_EQ(a.Find("Policy")->text(), b.Find("Policy")->text());
  EXPECT_EQ(a.Find("Signature")->text(), b.Find("Signature")->text());
}

TEST_F(AWSWebFormBuilderTest, WithoutAKeyPairNothingIsBuilt) {
  // Only the secret is cleared while the key id stays set, which shows that half a pair is refused
  // too. The refusal must come before any part is added, as the form has to stay empty.
  PlatformSettings::current().storage_secret_access_key.clear();
  engine::HttpForm form;
  EXPECT_FALSE(AWSWebFormBuilder::BuildUploadRequest(form, "k", "t", {}, "b", now));
  EXPECT_TRUE(form.empty());
}

TEST(CryptoTest, DigestsAndBase64) {
  EXPECT_EQ(Crypto::Md5UpperHex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Crypto::Md5UpperHex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  struct Case {
    std::string plain;
    std::string encoded;
  };
  for (const Case& c : {Case{"", ""}, Case{"a", "YQ=="}, Case{"ab", "YWI="}, Case{"abc", "YWJj"}}) {
    EXPECT_EQ(Crypto::Base64Encode(c.plain), c.encoded);
    const auto back = Crypto::Base64Decode(c.encoded);
    ASSERT_TRUE(back.has_value()) << c.encoded;
    EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
  }
  // In order: a length that is not a multiple of four, three padding signs that leave too few bits
  // for a byte, padding in the middle of the text, a character outside the alphabet, and data
  // after a padding sign.
  for (const char* bad : {"YQ=", "Y===", "YQ==YQ==", "Y!Q=", "YW=j"}) {
    EXPECT_FALSE(Crypto::Base64Decode(bad).has_value()) << bad;
  }
  // The argument counts bytes, and each byte prints as two hex digits.
  EXPECT_EQ(Crypto::RandomHex(16).size(), 32u);
}

}  // namespace
}  // namespace Quorvanta::Tests
