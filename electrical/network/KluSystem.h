#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct klu_common_struct;

namespace Quorvanta::Electrical {

// A square sparse system A y = b whose pattern stays while its values change, solved by
// a sparse LU with partial pivoting (threshold pivoting with diagonal preference). The
// pattern (the positions written, in the order written) is ordered and analysed once; a
// solve with the same pattern puts the values into the kept structure and refactorises
// on the kept pivots, allocating nothing. A refactorisation whose pivots have become poor
// (the reciprocal condition estimate fell far below the last fresh factorisation's) is
// replaced by a fresh one with new pivots; a poorly conditioned solve is refined once on its
// residual.
class KluSystem {
 public:
  KluSystem();
  ~KluSystem();
  KluSystem(const KluSystem&) = delete;
  KluSystem& operator=(const KluSystem&) = delete;

  struct Entry {
    uint32_t row;
    uint32_t column;
    double value;
  };

  // Starts a new system of n unknowns: no entries, a zero right side.
  void Reset(size_t n);
  size_t size() const { return n_; }
  // Adds `value` to entry (row, column); an entry written twice sums.
  void Add(size_t row, size_t column, double value) {
    entries_.push_back({static_cast<uint32_t>(row), static_cast<uint32_t>(column), value});
  }
  double& rhs(size_t row) { return b_[row]; }
  // The entries written since Reset, in order, and the right side.
  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<double>& rightSide() const { return b_; }

  // Factorises (on the kept structure when the pattern is the last one) and solves;
  // false when the matrix is singular (nothing is solved then).
  bool Solve();
  const std::vector<double>& solution() const { return y_; }
  // Fresh factorisations and pattern analyses so far (refactorisations not counted).
  size_t factorisations() const { return factorisations_; }
  size_t analyses() const { return analyses_; }

 private:
  bool SamePattern() const;
  void Analyse();
  void FreeNumeric();
  bool Factor();

  size_t n_ = 0;
  std::vector<Entry> entries_;
  std::vector<double> b_;
  std::vector<double> y_;
  // The analysed pattern: its size, the positions in writing order, each one's place in
  // the compressed columns, and the compressed columns themselves.
  size_t patternSize_ = SIZE_MAX;
  std::vector<uint64_t> pattern_;
  std::vector<int> slot_;
  std::vector<int> columnStart_;
  std::vector<int> rowIndex_;
  std::vector<double> values_;
  std::vector<uint32_t> order_;
  std::vector<double> residual_;
  klu_common_struct* common_ = nullptr;
  // The library's symbolic and numeric objects (opaque here).
  void* symbolic_ = nullptr;
  void* numeric_ = nullptr;
  double factoredCondition_ = 0.0;
  size_t factorisations_ = 0;
  size_t analyses_ = 0;
};

}  // namespace Quorvanta::Electrical
