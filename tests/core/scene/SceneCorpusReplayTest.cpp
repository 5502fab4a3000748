// The scene reader's fuzz seeds, replayed as ordinary tests (and under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/scene/SceneFuzzDriver.h"

namespace scenetest {
namespace {

// Lists the regular files directly in the corpus folder. The list is sorted because directory
// order is unspecified, and DamagedSeeds draws from one generator across all seeds, so another
// order would give other damage.
std::vector<std::string> Seeds() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QV_TEST_DATA_DIR) + "/scene/corpus")) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, without any line ending translation.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Replay(const std::string& input) {
  FuzzSceneReader(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(SceneCorpus, EverySeedIsReadWithoutHarm) {
  const std::vector<std::string> files = Seeds();
  // Without this check a missing or emptied corpus would let the loop below pass without reading
  // anything.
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
  // Starts with the empty text, then takes the first 97 bytes, 194 and so on; the complete seed is
  // not among them.
  for (size_t n = 0; n < seed.size(); n += 97)
    Replay(seed.substr(0, n));
}

// Deterministic byte damage on every seed.
TEST(SceneCorpus, DamagedSeeds) {
  // A fixed start value and unsigned wraparound make each run repeat the same damage, so a failure
  // can be reproduced.
  uint32_t state = 2024;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped before the
    // remainders below are taken.
    return state >> 8;
  };
  const char alphabet[] = "{}[]\":,0-9eE.$\\-ntu\xff";
  for (const std::string& file : Seeds()) {
    const std::string seed = ReadFile(file);
    if (seed.empty()) continue;
    for (int round = 0; round < 6; ++round) {
      // Each round starts from the intact seed and applies one to three edits.
      std::string input = seed;
      for (int edits = 1 + static_cast<int>(next() % 3); edits > 0; --edits) {
        const size_t at = next() % input.size();
        switch (next() % 3) {
          case 0:
            // The size is reduced by one to leave out the terminating zero of the array.
            input[at] = alphabet[next() % (sizeof(alphabet) - 1)];
            break;
          case 1:
            input.erase(at, 1 + next() % 6);
            break;
          default:
            input.insert(at, 1, alphabet[next() % (sizeof(alphabet) - 1)]);
            break;
        }
        // Erasing may empty the text, and the next edit would then take a remainder by zero.
        if (input.empty()) input = "{";
      }
      Replay(input);
    }
  }
}

}  // namespace
}  // namespace scenetest
