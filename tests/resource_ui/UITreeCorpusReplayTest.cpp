// The UI record tree's fuzz seeds, replayed as ordinary tests: each seed loaded and laid out
// whole, cut off at a few places and with deterministic byte damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/EngineTest.h"
#include "tests/resource_ui/UITreeFuzzDriver.h"
#include "tests/support/SeedCorpus.h"

namespace Quorvanta::Tests {
namespace {

using qv::test::ReadFile;

bool Replay(const std::string& input) {
  return FuzzUITree(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

class UITreeCorpus : public engine::testing::EngineTest {};

TEST_F(UITreeCorpus, EverySeedLoadsAndLaysOut) {
  const auto files =
      qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/resource_ui/tree_corpus");
  ASSERT_GE(files.size(), 6u);
  qv::test::SeedDamage damage(59, "{}[]\":,0-9$\\-ntu\xff", 3, 6);
  for (const auto& file : files) {
    const std::string seed = ReadFile(file);
    EXPECT_TRUE(Replay(seed)) << file;
    for (size_t n = 0; n < seed.size(); n += 1 + seed.size() / 4)
      EXPECT_TRUE(Replay(seed.substr(0, n))) << file;
    for (int round = 0; round < 3; ++round)
      EXPECT_TRUE(Replay(damage.Damage(seed))) << file;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
