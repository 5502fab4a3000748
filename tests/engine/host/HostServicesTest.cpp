/*
 * Checks the services a program reaches through Host: preferences, the command line, opening
 * addresses and the secure store. They hang off static state, so the fixture resets Host before
 * and after each test and points its two folders into a temporary one. Nothing creates those
 * folders in advance, which lets a test tell from their existence whether anything was written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/host/HeadlessSecureStore.h"
#include "engine/host/Host.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class HostServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host::Reset();
    root_ = temp_.path();
    Host::dataPath(root_ / "data");
    Host::persistentDataPath(root_ / "persistent");
  }
  void TearDown() override { Host::Reset(); }
  qv::test::TempDir temp_{"qv-host"};
  fs::path root_;
};

TEST_F(HostServicesTest, PreferencesLiveInThePersistentFolderAndFollowIt) {
  // The value is on disk as soon as the call returns, and the missing folder is created on the
  // way.
  Host::preferences().SetString("k", "first");
  EXPECT_TRUE(fs::exists(root_ / "persistent" / "preferences.json"));
  // Another folder means another set of preferences; going back finds the first value in its file
  // again.
  Host::persistentDataPath(root_ / "other");
  EXPECT_FALSE(Host::preferences().HasKey("k"));
  Host::persistentDataPath(root_ / "persistent");
  EXPECT_EQ(Host::preferences().GetString("k"), "first");
}

TEST_F(HostServicesTest, CommandLineLooksUpTheArgumentAfterAName) {
  const char* argv[] = {"quorvanta", "-scene", "Kitchen", "-bot", "-scene", "Yard", "-last"};
  // The count includes the program name, which is not kept as an argument, so 7 entries leave 6.
  Host::commandLine().Set(7, argv);
  const CommandLine& cl = Host::commandLine();
  EXPECT_EQ(cl.args().size(), 6u);
  struct Case {
    const char* name;
    std::optional<std::string> value;
  };
  // The first match wins, so -scene gives Kitchen and not Yard. Whatever follows a name is its
  // value, even if it starts with a dash; a name at the very end has none.
  for (const Case& c :
       {Case{"-scene", "Kitchen"}, Case{"-bot", "-scene"}, Case{"-last", std::nullopt},
        Case{"-missing", std::nullopt}, Case{"scene", std::nullopt}}) {
    EXPECT_EQ(cl.GetArg(c.name), c.value) << c.name;
  }
  EXPECT_TRUE(cl.Has("-last"));
  EXPECT_FALSE(cl.Has("-Scene"));
}

TEST_F(HostServicesTest, OpenUrlIsRecordedAndHandedToTheOpener) {
  std::vector<std::string> opened;
  Host::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  Host::OpenUrl("https://example.com/help");
  EXPECT_EQ(Host::openedUrls(), (std::vector<std::string>{"https://example.com/help"}));
  EXPECT_EQ(opened, Host::openedUrls());
}

TEST_F(HostServicesTest, HeadlessSecureStoreKeepsSecretsInMemoryOnlyAndRecordsKeysNotSecrets) {
  ISecureStore& store = Host::secureStore();
  EXPECT_FALSE(store.isPersistent());
  EXPECT_TRUE(store.Set("userbridge.user.password", "hunter2"));
  EXPECT_EQ(store.Get("userbridge.user.password"), "hunter2");
  store.Delete("userbridge.user.password");
  EXPECT_EQ(store.Get("userbridge.user.password"), std::nullopt);
  // Nothing reached the disk.
  EXPECT_FALSE(fs::exists(root_ / "data"));
  EXPECT_FALSE(fs::exists(root_ / "persistent"));

  // The cast to a reference throws if Host holds another kind of store, so the checks below cannot
  // run against the wrong one.
  auto& headless = dynamic_cast<HeadlessSecureStore&>(store);
  using Op = HeadlessSecureStore::Operation;
  // The list names operation and key in call order, including the lookup that found nothing; the
  // stored value appears nowhere in it.
  const std::vector<HeadlessSecureStore::Call> expected = {{Op::Set, "userbridge.user.password"},
                                                           {Op::Get, "userbridge.user.password"},
                                                           {Op::Delete, "userbridge.user.password"},
                                                           {Op::Get, "userbridge.user.password"}};
  EXPECT_EQ(headless.calls(), expected);

  // A host without any secure storage: nothing is remembered.
  headless.SetAvailable(false);
  EXPECT_FALSE(store.Set("userbridge.user.password", "hunter2"));
  EXPECT_EQ(store.Get("userbridge.user.password"), std::nullopt);
}

}  // namespace
}  // namespace engine
