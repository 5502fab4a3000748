/*
 * Lists and reads seed files and makes repeatable damaged copies of a seed. The edits draw on one
 * running number sequence held in the object, so what a call returns depends on the calls made
 * before it as well as on the seed.
 */
#include "tests/support/SeedCorpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qv::test {

std::vector<std::string> SeedFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  // Directory iteration has no set order; sorting gives each run the same files in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t SeedDamage::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  // The multiply and add wrap at 32 bits. The low bits of such a sequence repeat soonest, so the
  // lowest eight are dropped.
  return state_ >> 8;
}

std::string SeedDamage::Damage(const std::string& seed) {
  std::string input = seed;
  for (int edits = 1 + static_cast<int>(Next() % static_cast<uint32_t>(maxEdits_)); edits > 0;
       --edits) {
    const size_t at = Next() % input.size();
    switch (Next() % 3) {
      case 0:
        input[at] = alphabet_[Next() % alphabet_.size()];
        break;
      case 1:
        input.erase(at, 1 + Next() % static_cast<uint32_t>(maxErase_));
        break;
      default:
        input.insert(at, 1, alphabet_[Next() % alphabet_.size()]);
        break;
    }
    // An erase can take the last character; the refill keeps the size above zero for the next
    // edit's modulo.
    if (input.empty()) input = "{";
  }
  return input;
}

}  // namespace qv::test
