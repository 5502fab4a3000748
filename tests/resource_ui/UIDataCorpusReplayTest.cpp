// The UI document readers' fuzz seeds, replayed as ordinary tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/resource_ui/UIDataFuzzDriver.h"
#include "tests/support/SeedCorpus.h"

namespace Quorvanta::Tests {
namespace {

using qv::test::ReadFile;

// The length goes along with the pointer, so zero bytes inside an input do not end it.
bool Replay(const std::string& input) {
  return FuzzUIData(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> Seeds() {
  return qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/resource_ui/corpus");
}

TEST(UIDataCorpus, EverySeedReadsAndRewritesStably) {
  const auto files = Seeds();
  // Without this floor a missing or empty corpus folder would let the loop pass with nothing
  // checked.
  ASSERT_GE(files.size(), 6u);
  for (const auto& file : files)
    EXPECT_TRUE(Replay(ReadFile(file))) << file;
}

TEST(UIDataCorpus, TruncatedAndDamagedSeeds) {
  qv::test::SeedDamage damage(31, "{}[]\":,0-9eE.$\\-ntu\xff", 3, 6);
  for (const auto& file : Seeds()) {
    const std::string seed = ReadFile(file);
    // Cuts at 0, 53, 106 and so on, so the first input is empty; a 120-byte seed gives three
    // prefixes.
    for (size_t n = 0; n < seed.size(); n += 53)
      EXPECT_TRUE(Replay(seed.substr(0, n))) << file;
    for (int round = 0; round < 8 && !seed.empty(); ++round) {
      EXPECT_TRUE(Replay(damage.Damage(seed))) << file;
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
