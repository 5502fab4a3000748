// The unit-test records reader's fuzz seeds, replayed as ordinary tests: each seed whole, cut
// off at many places and with deterministic byte damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/diagrams/UnitTestsFuzzDriver.h"
#include "tests/support/SeedCorpus.h"

namespace Quorvanta::Tests {
namespace {

using qv::test::ReadFile;

bool Replay(const std::string& input) {
  return FuzzUnitTests(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(UnitTestsCorpus, SeedsReadOrAreRefusedWithAReason) {
  const auto files = qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/fuzz/unit_tests");
  ASSERT_GE(files.size(), 4u);
  qv::test::SeedDamage damage(114, "{}[]\":,0-9eE.\\-ntu\xff", 3, 6);
  for (const auto& file : files) {
    const std::string seed = ReadFile(file);
    EXPECT_TRUE(Replay(seed)) << file;
    for (size_t n = 0; n < seed.size(); n += 1 + seed.size() / 16)
      EXPECT_TRUE(Replay(seed.substr(0, n))) << file;
    for (int round = 0; round < 8 && !seed.empty(); ++round)
      EXPECT_TRUE(Replay(damage.Damage(seed))) << file;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
