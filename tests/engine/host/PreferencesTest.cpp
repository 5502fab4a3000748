/*
 * Checks a preferences store that writes its whole file on each change and loads it when
 * constructed. Tests therefore read results back through a second object on the same path, which
 * shows what reached the disk rather than what the first one remembers. Two tests fork a second
 * process, to kill a writer at a random moment and to let two writers collide. The rest feed it
 * damaged files or a path it cannot write to, and watch the log along with the values.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/host/Preferences.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    // The folder sub does not exist at first, so the store has to create it on its first write.
    file_ = dir_ / "sub" / "preferences.json";
  }
  qv::test::TempDir temp_{"qv-prefs"};
  std::string FileText() const {
    // A file that is missing gives empty text, which lets a caller poll with this before anything
    // has been written.
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferencesTest, ValuesAreWrittenThroughAndReadBackByType) {
  {
    Preferences p(file_);
    EXPECT_TRUE(p.SetString("userbridge.user.username", "ann@example.com"));
    EXPECT_TRUE(p.SetInt("volume", 7));
    EXPECT_TRUE(p.SetFloat("scale", 0.1f));
  }
  Preferences p(file_);
  EXPECT_EQ(p.GetString("userbridge.user.username"), "ann@example.com");
  EXPECT_EQ(p.GetInt("volume"), 7);
  EXPECT_EQ(p.GetFloat("scale"), 0.1f);
  // 0.1f is stored in the short form that reads back as the same float; written out as a double it
  // would show as 0.10000000149.
  EXPECT_NE(FileText().find("0.1"), std::string::npos);
  EXPECT_EQ(FileText().find("0.10000000149"), std::string::npos);
  // Absent keys and keys of another type give the fallback.
  EXPECT_EQ(p.GetString("volume", "none"), "none");
  EXPECT_EQ(p.GetInt("missing", -1), -1);
  // Whole numbers convert when read as floats, so this is the stored 7 and not a fallback.
  EXPECT_EQ(p.GetFloat("volume"), 7.0f);
  EXPECT_TRUE(p.DeleteKey("volume"));
  EXPECT_FALSE(Preferences(file_).HasKey("volume"));
  EXPECT_TRUE(p.DeleteAll());
  EXPECT_FALSE(Preferences(file_).HasKey("scale"));
}

TEST_F(PreferencesTest, ACrashMidWriteLeavesTheLastCompleteFile) {
  ASSERT_TRUE(Preferences(file_).SetString("stable", "kept"));
  // The padding makes each write long, so the kill is more likely to land in the middle of one.
  const std::string pad(100000, 'x');
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never leaves this branch: it writes until it is killed and so never runs the checks
  // below.
  if (child == 0) {
    Preferences p(file_);
    for (int i = 0;; ++i)
      p.SetString("pad", pad + std::to_string(i));
  }
  // Let the child write a few times, then kill it wherever it is.
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  // The file already holds the stable key, so seeing "pad" proves a write by the child went
  // through. The deadline keeps a stuck child from hanging the test.
  while (FileText().find("\"pad\"") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  std::this_thread::sleep_for(15ms);
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child's end makes sure no writer is left when the file is read.
  waitpid(child, &status, 0);

  LogCapture log;
  Preferences after(file_);
  // Loading a damaged file logs a warning, so none here means the file was complete.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(after.GetString("stable"), "kept");
  const std::string value = after.GetString("pad");
  // Each value is the padding plus a number: it must be longer than the padding and end in a
  // digit, or it was cut short.
  ASSERT_GT(value.size(), pad.size());
  EXPECT_EQ(value.compare(0, pad.size(), pad), 0);
  EXPECT_NE(value.back(), 'x');
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

// Two programs that write the same preferences at once never share a temporary file: every
// write succeeds, and the file is always one of them whole.
TEST_F(PreferencesTest, TwoProgramsWritingAtOnceBothSucceed) {
  ASSERT_TRUE(Preferences(file_).SetString("start", "yes"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  const char* who = child == 0 ? "child" : "parent";
  int failures = 0;
  {
    Preferences p(file_);
    for (int i = 0; i < 150; ++i) {
      if (!p.SetString(who, std::to_string(i))) ++failures;
    }
  }
  // _exit ends the child without running destructors; a normal return would let the child's copy
  // of the fixture clean up the folder the parent still uses.
  if (child == 0) _exit(failures == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program's writes failed";
  LogCapture log;
  Preferences after(file_);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  // Both programs loaded this key before their first write, so whichever file came last still
  // holds it.
  EXPECT_EQ(after.GetString("start"), "yes");
}

TEST_F(PreferencesTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  fs::create_directories(file_.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the store loads it.
  std::ofstream(file_) << "{\"half\": ";
  // Capture has to start before the store is constructed, because loading happens in the
  // constructor.
  LogCapture log;
  Preferences p(file_);
  EXPECT_FALSE(p.HasKey("half"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable"), 1u);
  EXPECT_TRUE(fs::exists(file_.string() + ".corrupt"));
  EXPECT_TRUE(p.SetString("fresh", "yes"));
  EXPECT_EQ(Preferences(file_).GetString("fresh"), "yes");
}

// Files nesting deeper than preferences do are set aside like any unreadable file; the
// store starts empty and takes new values (a write once recursed once per level).
std::string Repeat(const std::string& part, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i)
    text += part;
  return text;
}

TEST_F(PreferencesTest, ADeeplyNestedFileIsSetAside) {
  // The last case sits right at the edge: kMaxDepth arrays inside one object make kMaxDepth + 1
  // levels.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"objects", Repeat("{\"a\":", 100001) + "1" + std::string(100001, '}')},
      {"arrays", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"just past the limit", "{\"a\":" + std::string(Preferences::kMaxDepth, '[') +
                                  std::string(Preferences::kMaxDepth, ']') + "}"},
  };
  for (const auto& c : cases) {
    // Clears the .corrupt file of the previous case, which would otherwise satisfy the check
    // further down.
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << c.text;
    LogCapture log;
    Preferences p(file_);
    EXPECT_FALSE(p.HasKey("a")) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning, "set aside"), 1u) << c.name;
    EXPECT_TRUE(fs::exists(file_.string() + ".corrupt")) << c.name;
    EXPECT_TRUE(p.SetString("fresh", "yes")) << c.name;
    EXPECT_EQ(Preferences(file_).GetString("fresh"), "yes") << c.name;
  }
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndKeepsTheValueInMemory) {
  // The folder of the file is a plain file, so nothing can be written below it.
  fs::create_directories(dir_);
  // With a plain file named sub in the way, the folder for the preferences cannot be created,
  // whatever rights the test runs with.
  std::ofstream(dir_ / "sub") << "not a folder";
  LogCapture log;
  Preferences p(file_);
  EXPECT_FALSE(p.SetString("k", "v"));
  // The caller learns of the failure from the return value, yet the value stays readable for as
  // long as this object lives.
  EXPECT_EQ(p.GetString("k"), "v");
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write"), 1u);
}

}  // namespace
}  // namespace engine
