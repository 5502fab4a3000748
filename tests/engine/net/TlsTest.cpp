// TLS verification is always on: a server with an untrusted certificate is refused,
// and trusting its CA through the settings lets the transfer through.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1, written as PEM files.
struct TestCertificate {
  qv::test::TempDir dir{"qv-tls"};
  std::filesystem::path certFile;
  std::filesystem::path keyFile;

  // The order of the steps matters: names, validity, key and extensions go in first and the
  // signature last, because the signature covers all of them.
  TestCertificate() {
    certFile = dir / "cert.pem";
    keyFile = dir / "key.pem";
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting a minute in the past keeps the certificate valid if clocks or rounding differ
    // slightly; it runs out an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("qv-test"), -1, -1, 0);
    // Issuer and subject are the same name, so the certificate is its own issuer and the same file
    // can later be given as the CA.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The address must match the host in the server's Url(), or a trusted certificate would still
    // fail the host check. CA:TRUE lets it act as an issuer.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  ~TestCertificate() {
    std::filesystem::remove(certFile);
    std::filesystem::remove(keyFile);
  }
};

// Drives the client until the transfer ends or five seconds pass. The transfer is returned in both
// cases, so callers assert isDone() before reading results.
HttpTransferPtr SendAndWait(HttpClient& client, HttpRequest request) {
  auto t = client.Send(std::move(request));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!t->isDone() && std::chrono::steady_clock::now() < deadline) {
    client.Wait(5ms);
    client.Poll();
  }
  return t;
}

TEST(TlsTest, UntrustedCertificateIsRefusedAndATrustedTestCaIsAccepted) {
  // Declared before the server, so the PEM files are removed after the server has stopped.
  TestCertificate cert;
  testing::LoopbackServer server(
      std::make_unique<httplib::SSLServer>(cert.certFile.c_str(), cert.keyFile.c_str()), "https");
  server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure hello", "text/plain");
  });
  server.Start();

  HttpSettings settings;
  settings.connectTimeout = 2000ms;
  settings.stallTimeout = 2000ms;
  {
    HttpClient client(nullptr, settings);
    auto refused = SendAndWait(client, HttpRequest::Get(server.Url("/hello")));
    ASSERT_TRUE(refused->isDone());
    // A transport error with status 0 shows that the handshake failed before any HTTP response
    // arrived, as opposed to the server answering with an error.
    EXPECT_TRUE(refused->hasTransportError());
    EXPECT_EQ(refused->status(), 0);
  }
  // The server's own certificate serves as the CA file; the second client differs from the first
  // in this setting alone.
  settings.caFile = cert.certFile.string();
  HttpClient trusting(nullptr, settings);
  auto accepted = SendAndWait(trusting, HttpRequest::Get(server.Url("/hello")));
  ASSERT_TRUE(accepted->isDone());
  EXPECT_FALSE(accepted->hasTransportError()) << accepted->error();
  EXPECT_EQ(accepted->text(), "secure hello");
}

}  // namespace
}  // namespace engine
