#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

// The files of a fuzz target's seed corpus folder, sorted by path.
std::vector<std::string> SeedFiles(const std::string& folder);
std::string ReadFile(const std::string& path);

// Deterministic byte damage for replaying a corpus: each call edits a copy of the seed in
// 1..maxEdits places (replace or insert a character from `alphabet`, or erase up to
// maxErase characters), from a seeded sequence, so that runs repeat exactly.
class SeedDamage {
 public:
  SeedDamage(uint32_t seed, std::string_view alphabet, int maxEdits, int maxErase)
      : state_(seed), alphabet_(alphabet), maxEdits_(maxEdits), maxErase_(maxErase) {}

  std::string Damage(const std::string& seed);

 private:
  uint32_t Next();

  uint32_t state_;
  std::string alphabet_;
  int maxEdits_;
  int maxErase_;
};

}  // namespace qv::test
