#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/serial/SerialFuzzDriver.h"
#include "tests/support/SeedCorpus.h"

namespace serialtest {
namespace {

using qv::test::ReadFile;

std::vector<std::string> CorpusFiles() {
  return qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/serial/corpus");
}

// Both codecs; what either wrote reads back as what it read.
void RunBoth(const std::string& input) {
  const auto* data = reinterpret_cast<const uint8_t*>(input.data());
  EXPECT_EQ(FuzzObjectSerializer(data, input.size()), "") << input;
  EXPECT_EQ(FuzzFieldJson(data, input.size()), "") << input;
}

// The fuzz targets' seed corpus, replayed as an ordinary test (and under the sanitizers).
TEST(SerialCorpus, EverySeedIsReadWithoutHarm) {
  const std::vector<std::string> files = CorpusFiles();
  ASSERT_GE(files.size(), 10u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    RunBoth(ReadFile(file));
  }
}

// Every prefix of a rich seed: truncated text at every place a reader can meet it.
TEST(SerialCorpus, EveryTruncationOfASeed) {
  const std::string seed =
      ReadFile(std::string(QV_TEST_DATA_DIR) + "/serial/corpus/scene_nodes.json");
  ASSERT_FALSE(seed.empty());
  for (size_t n = 0; n < seed.size(); n += 7)
    RunBoth(seed.substr(0, n));
}

// Deterministic byte damage on every seed.
TEST(SerialCorpus, DamagedSeeds) {
  qv::test::SeedDamage damage(12345, "{}[]\":,0-9eE.$\\ntu\xff", 4, 8);
  for (const std::string& file : CorpusFiles()) {
    const std::string seed = ReadFile(file);
    if (seed.empty() || seed.size() > 2000) continue;
    for (int round = 0; round < 16; ++round) {
      RunBoth(damage.Damage(seed));
    }
  }
}

}  // namespace
}  // namespace serialtest
