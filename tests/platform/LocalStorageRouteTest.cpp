/*
 * Sends POST and GET requests straight to a LocalPlatformStore rooted in a temporary folder, then
 * checks the status it answers and what is on disk. One helper builds a complete form, and the
 * tests change its key or drop a field, so a refusal can be traced to that one change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/local/LocalPlatformStore.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::Local::LocalPlatformStore;
using WebPlatform::Local::LocalRequest;

// A signed upload form as the form builder fills it.
LocalRequest Upload(const std::string& key) {
  LocalRequest request = *LocalRequest::FromTarget("POST", "/storage");
  request.form = {{"key", key},
                  {"AWSAccessKeyId", "AK"},
                  {"Policy", "cG9saWN5"},
                  {"acl", "public-read"},
                  {"Signature", "c2ln"},
                  {"Content-Type", "application/json"},
                  {"file", "{\"steps\":[]}"}};
  return request;
}

TEST(LocalStorageRouteTest, UploadsAreKeptUnderTheirKeyAndReadBack) {
  qv::test::TempDir folder;
  LocalPlatformStore store(folder.path());
  EXPECT_EQ(store.Handle(Upload("regressiontests/latest/lr-1.json")).status, 204);
  const std::filesystem::path kept = folder.path() / "storage/regressiontests/latest/lr-1.json";
  // Binary mode compares the stored bytes as they are, without newline translation.
  std::ifstream in(kept, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "{\"steps\":[]}");
  const auto read =
      store.Handle(*LocalRequest::FromTarget("GET", "/storage/regressiontests/latest/lr-1.json"));
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.file, kept);
}

TEST(LocalStorageRouteTest, FormsWithoutTheirFieldsOrWithUnsafeKeysAreRefused) {
  qv::test::TempDir folder;
  // The root lies one level below the temporary folder, so a file written beside the store would
  // still land inside that folder.
  LocalPlatformStore store(folder.path() / "store");
  for (const char* key :
       {"../escape.json", "a//b.json", "/abs.json", ".hidden", "a/b\\c.json", ""}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.Handle(Upload(key)).status, 400);
  }
  LocalRequest unsigned_ = Upload("ok.json");
  // The key is acceptable here, so the 400 comes from the missing Signature alone.
  unsigned_.form.erase("Signature");
  EXPECT_EQ(store.Handle(unsigned_).status, 400);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape.json"));
  // A refused upload must also leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "store/storage/ok.json"));
}

}  // namespace
}  // namespace Quorvanta::Tests
