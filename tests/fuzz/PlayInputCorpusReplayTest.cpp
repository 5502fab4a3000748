// The play inputs' fuzz seeds, replayed as ordinary tests (and under the sanitizers): each
// seed whole, cut off at many places, and with deterministic byte damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/EngineTest.h"
#include "tests/fuzz/PlayInputFuzzDrivers.h"
#include "tests/support/SeedCorpus.h"

namespace playfuzz {
namespace {

using Driver = void (*)(const uint8_t*, size_t);

// Runs one driver over a folder of seeds. The drivers return nothing, so an input passes when the
// call comes back without a crash, a trap or a sanitizer report.
void ReplayCorpus(const std::string& name, Driver driver, const char* alphabet) {
  const std::vector<std::string> files =
      qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/fuzz/" + name);
  // A wrong or empty folder would otherwise pass without testing anything.
  ASSERT_GE(files.size(), 4u) << name;
  const auto replay = [driver](const std::string& input) {
    // The size goes along with the pointer, so zero bytes inside a seed reach the driver.
    driver(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  };
  qv::test::SeedDamage damage(2027, alphabet, 3, 6);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string seed = qv::test::ReadFile(file);
    replay(seed);
    // The leading 1 keeps the step above zero for seeds under 12 bytes. A 1200-byte seed steps by
    // 101 and gives 12 prefixes, from 0 to 1111 bytes.
    for (size_t n = 0; n < seed.size(); n += 1 + seed.size() / 12)
      replay(seed.substr(0, n));
    // An empty seed has already been replayed whole and has no bytes to damage.
    if (seed.empty()) continue;
    for (int round = 0; round < 6; ++round)
      replay(damage.Damage(seed));
  }
}

// JSON punctuation, number and escape characters, line ends, and 0xff, a byte that valid UTF-8
// never contains.
constexpr const char* kJson = "{}[]\":,0-9eE.\\-ntu\r\n\xff";

class PlayInputCorpus : public engine::testing::EngineTest {};

TEST_F(PlayInputCorpus, LearnerFiles) {
  ReplayCorpus("learner_file", FuzzLearnerFile, kJson);
}

TEST_F(PlayInputCorpus, BotRecordings) {
  ReplayCorpus("bot_recording", FuzzBotRecording, kJson);
}

TEST_F(PlayInputCorpus, RegressionRecordings) {
  ReplayCorpus("regression_recording", FuzzRegressionRecording, kJson);
}

TEST_F(PlayInputCorpus, Translations) {
  ReplayCorpus("translations", FuzzTranslations, "{}[]\":,$\\x\n\xff");
}

TEST_F(PlayInputCorpus, LauncherMessages) {
  ReplayCorpus("launcher_messages", FuzzLauncherMessages, "%?&=:/+\n0aZ\xff");
}

}  // namespace
}  // namespace playfuzz
