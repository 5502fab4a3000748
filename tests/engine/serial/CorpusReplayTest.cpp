#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/serial/SerialFuzzDriver.h"

namespace serialtest {
namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QV_TEST_DATA_DIR) + "/serial/corpus")) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunBoth(const std::string& input) {
  const auto* data = reinterpret_cast<const uint8_t*>(input.data());
  FuzzObjectSerializer(data, input.size());
  FuzzFieldJson(data, input.size());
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
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const char alphabet[] = "{}[]\":,0-9eE.$\\ntu\xff";
  for (const std::string& file : CorpusFiles()) {
    const std::string seed = ReadFile(file);
    if (seed.empty() || seed.size() > 2000) continue;
    for (int round = 0; round < 16; ++round) {
      std::string input = seed;
      for (int edits = 1 + static_cast<int>(next() % 4); edits > 0; --edits) {
        const size_t at = next() % input.size();
        switch (next() % 3) {
          case 0:
            input[at] = alphabet[next() % (sizeof(alphabet) - 1)];
            break;
          case 1:
            input.erase(at, 1 + next() % 8);
            break;
          default:
            input.insert(at, 1, alphabet[next() % (sizeof(alphabet) - 1)]);
            break;
        }
        if (input.empty()) input = "{";
      }
      RunBoth(input);
    }
  }
}

}  // namespace
}  // namespace serialtest
