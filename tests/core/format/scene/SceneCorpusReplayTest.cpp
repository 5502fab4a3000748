// The scene reader's fuzz seeds, replayed as ordinary tests (and under the sanitizers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/format/scene/SceneFuzzDriver.h"
#include "tests/support/SeedCorpus.h"

namespace scenetest {
namespace {

using qv::test::ReadFile;

std::vector<std::string> Seeds() {
  return qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/scene/corpus");
}

// What the reader wrote reads back as what it read.
void Replay(const std::string& input) {
  EXPECT_EQ(FuzzSceneReader(reinterpret_cast<const uint8_t*>(input.data()), input.size()), "")
      << input;
}

TEST(SceneCorpus, EverySeedIsReadWithoutHarm) {
  const std::vector<std::string> files = Seeds();
  ASSERT_GE(files.size(), 8u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Replay(ReadFile(file));
  }
}

// Prefixes of the richest seed: text cut off at many places.
TEST(SceneCorpus, TruncatedSeed) {
  const std::string seed =
      ReadFile(std::string(QV_TEST_DATA_DIR) + "/scene/corpus/control_room.json");
  ASSERT_FALSE(seed.empty());
  for (size_t n = 0; n < seed.size(); n += 97)
    Replay(seed.substr(0, n));
}

// Deterministic byte damage on every seed.
TEST(SceneCorpus, DamagedSeeds) {
  qv::test::SeedDamage damage(2024, "{}[]\":,0-9eE.$\\-ntu\xff", 3, 6);
  for (const std::string& file : Seeds()) {
    const std::string seed = ReadFile(file);
    if (seed.empty()) continue;
    for (int round = 0; round < 6; ++round) {
      Replay(damage.Damage(seed));
    }
  }
}

}  // namespace
}  // namespace scenetest
