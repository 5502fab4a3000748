/*
 * Checks how PlatformSettings::Read layers its sources: defaults first, then a JSON file, then
 * environment values, where a later source overrides the fields it names. The environment is a
 * local map behind a lookup function, so the test does not change the variables of the process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/PlatformSettings.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::PlatformSettings;

TEST(PlatformSettingsTest, DefaultsFileAndEnvironmentInThatOrder) {
  qv::test::TempDir folder{"qv-settings"};
  std::map<std::string, std::string> env;
  // The map is captured by reference, so entries added later are seen by the next Read.
  const auto getenv = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = env.find(std::string(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  const std::filesystem::path file = folder.path() / "platform.json";

  // The file does not exist yet, and Read answers with the defaults.
  PlatformSettings settings = PlatformSettings::Read(getenv, file);
  EXPECT_EQ(settings.production_endpoint_root, "http://127.0.0.1:8765");
  EXPECT_EQ(settings.content_delivery_root, "http://127.0.0.1:8765");
  EXPECT_TRUE(settings.storage_secret_access_key.empty());

  // The temporary stream closes at the end of the statement, so the text is on disk before Read
  // opens it. The unknown key must not disturb the others.
  std::ofstream(file) << R"({"production_endpoint_root":"https://file.test",)"
                         R"("storage_secret_access_key":"from-file","unknown":1})";
  settings = PlatformSettings::Read(getenv, file);
  EXPECT_EQ(settings.production_endpoint_root, "https://file.test");
  EXPECT_EQ(settings.staging_endpoint_root, "http://127.0.0.1:8765");
  EXPECT_EQ(settings.storage_secret_access_key, "from-file");

  env["QUORVANTA_PRODUCTION_ENDPOINT_ROOT"] = "https://env.test";
  settings = PlatformSettings::Read(getenv, file);
  EXPECT_EQ(settings.production_endpoint_root, "https://env.test");

  const std::filesystem::path other = folder.path() / "other.json";
  std::ofstream(other) << "not json";
  // The default file still holds its secret, so an empty secret below shows that it was not read
  // as well.
  env["QUORVANTA_PLATFORM_SETTINGS"] = other.string();
  std::string error;
  settings = PlatformSettings::Read(getenv, file, &error);
  EXPECT_NE(error.find("not a JSON object"), std::string::npos);
  EXPECT_EQ(settings.storage_secret_access_key, "") << "the named file replaces the default one";
  EXPECT_EQ(error.find("from-file"), std::string::npos);
}

}  // namespace
}  // namespace Quorvanta::Tests
