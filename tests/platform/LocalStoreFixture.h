#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/local/LocalPlatformStore.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {

// A copy of the fixture store in a temporary folder, so that writes stay in the test, with
// helpers that send a request to it and log a user in.
class LocalStoreFixture : public ::testing::Test {
 protected:
  explicit LocalStoreFixture(const std::string& prefix) : folder(prefix) {}

  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", root(),
                          std::filesystem::copy_options::recursive);
  }
  std::filesystem::path root() const { return folder.path() / "store"; }

  WebPlatform::Local::LocalResponse Call(const std::string& method, const std::string& target,
                                         const std::string& body = {},
                                         const std::string& token = {}) {
    std::optional<WebPlatform::Local::LocalRequest> request =
        WebPlatform::Local::LocalRequest::FromTarget(method, target);
    EXPECT_TRUE(request.has_value()) << target;
    if (!request) return {};
    request->body = body;
    request->token = token;
    return store.Handle(*request);
  }
  // The session token of a login by e-mail, empty when it is refused.
  std::string Login(const std::string& user, const std::string& password) {
    WebPlatform::Local::LocalRequest request =
        *WebPlatform::Local::LocalRequest::FromTarget("POST", "/auth");
    request.form = {{"username", user}, {"password", password}, {"provider", "email"}};
    const WebPlatform::Local::LocalResponse response = store.Handle(request);
    if (response.status != 200) return {};
    return nlohmann::json::parse(response.body).value("token", "");
  }

  qv::test::TempDir folder;
  WebPlatform::Local::LocalPlatformStore store{root()};
};

}  // namespace Quorvanta::Tests
